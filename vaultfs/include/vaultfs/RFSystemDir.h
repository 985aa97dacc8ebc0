// A folder inside a container volume, as an IDirectory. The file manager
// mounts a container by opening "!!ROOT!!" in a new RFSystemDir and walks
// further with openDir. Shared by reference count; one thread at a time.
//
// A folder object stays on the folder it was made for: openDir answers a new
// object (only an object that has no volume yet attaches itself to the root
// when it opens "!!ROOT!!"), and createDir/createFile set the volume's
// currentDir to this folder for the one operation, so new entries record the
// right parent however folder objects are interleaved. closeDir moves this
// object up, as it always did.
//
// Entries are pairs (hash, header block) in the folder header and its list
// blocks; a folder's hash is its name hash plus 17, so a file and a folder of
// one name can stand side by side. Names are found without regard to case and
// must be single components of at most 127 bytes. createDir of an existing
// folder answers null; createFile of an existing file replaces it with an
// empty one in place (the old pair is redirected to the new header in one
// block write); rename to a name another entry of the same kind holds is
// refused. replaceFile gives the temporary file's header the final name
// first (its own pair then names nothing), then redirects the old pair to it
// in one block write (or, without an old file, gives the temporary pair the
// final name's hash), then drops the temporary pair and frees the old file.
// getFileInfo reports FInfo::kFolder or FInfo::kPlain, the entry's word count
// or length, and its created time (local time; the C library decides whether
// daylight saving applied). A damaged folder lists as the empty string
// and its operations fail; nothing is written while only reading. Listings
// pass over pairs that name nothing and second pairs of a name (what a kill
// in the middle of a change leaves), as look-ups do.
#pragma once

#include <vaultfs/IDirectory.h>
#include <vaultfs/RFSystem.h>

#include <corelib/MString.h>

#include <cstdint>

class RFSystemDir : public IDirectory {
public:
    static constexpr char const* kRootName = "!!ROOT!!";

    RFSystemDir() = default;
    RFSystemDir(RFSystem* volume, uint32_t block, MCString const& name);

    bool setRoot(MCString const&) { return true; }
    static uint32_t hash(char const* name);

    // The header block of the folder or file `name` here, 0 when none.
    uint32_t checkforDir(MCString const& name);
    uint32_t checkforFile(MCString const& name);
    // False when the subfolder does not exist, else whether it is empty.
    bool isDirempty(MCString const& name);
    uint32_t getBlock() const { return block; }

    MTempString getFullPath() override;
    IDirectory* getParent() override { return nullptr; }
    // "!!ROOT!!" opens the root; otherwise the backslash-separated folders
    // below this one (from the root when `name` starts with two
    // backslashes). "." and ".." are refused.
    PRBasic<IDirectory> openDir(MCString const& name, RFSystem* volume) override;
    // Steps `levels` times to the parent; 0 climbs to the root.
    bool closeDir(uint32_t levels) override;
    MTempString getFileList(MCString const& pattern, int32_t select) override;
    bool getFileInfo(MCString const& name, FInfo* info) override;
    IDirectory* createDir(MCString const& name, RFSystem* volume) override;
    bool remove(MCString const& name, bool recursive) override;
    bool rename(MCString const& oldName, MCString const& newName) override;
    PRBasic<IFile> openFile(MCString const& name, uint32_t mode) override;
    IFile* createFile(MCString const& name) override;
    bool replaceFile(MCString const& tmpName, MCString const& name) override;

private:
    // Gives back the blocks of the file with header `header`, which no folder
    // lists any more.
    void releaseFile(uint32_t header);
    // The header block of entry `name` of folder header `folder`, or 0.
    static uint32_t lookup(RFSystem* volume, uint32_t folder, MCString const& name, bool isFolder);
    // Whether `name` can be stored as an entry of a folder.
    static bool isEntryName(MCString const& name);
    // The parent named in folder header `folder`, or kNone when damaged.
    uint32_t parentOf(uint32_t folder);
    // Removes the folder `child` (with what it holds when `recursive`) from
    // the folder `parent`; `depth` bounds the walk of a damaged tree.
    bool removeFolder(uint32_t parent, uint32_t child, bool recursive, uint32_t depth);
    bool removeFile(uint32_t parent, uint32_t fileBlock);

    PRBasic<RFSystem> volume;
    uint32_t block = 0;
    MString name;
};

// A folder on disk, named by its Windows path. It holds no handle: every
// operation searches, opens or changes the disk anew, so the object stays
// valid while other code changes the disk, and a folder that does not exist
// is not noticed until its operations find nothing. Failures are answered by
// the result alone. One thread at a time.
//
// Listings come in the platform search's order with "." and ".." skipped by
// name. A recursive remove deletes symbolic links as entries and never
// follows them into what they point to.
#pragma once

#include <vaultfs/IDirectory.h>

class RDirectoryDisk : public IDirectory {
public:
    RDirectoryDisk() = default;

    // Stores `path` as the folder's path; a path ending in two backslashes
    // loses one. Always true.
    bool setRoot(MCString const& path);

    // 1 when `name` matches `pattern`, else 0: '?' matches any one character,
    // '*' any run (also none); every other byte must be equal, case included.
    static int wildcmp(char const* pattern, char const* name);

    MTempString getFullPath() override { return MTempString(fullPath); }
    IDirectory* getParent() override { return nullptr; }
    // `name` is a full disk path; the folder answered has it with a trailing
    // backslash. Its existence is not checked.
    PRBasic<IDirectory> openDir(MCString const& name, RFSystem* volume) override;
    bool closeDir(uint32_t) override { return true; }
    MTempString getFileList(MCString const& pattern, int32_t select) override;
    bool getFileInfo(MCString const& name, FInfo* info) override;
    IDirectory* createDir(MCString const& name, RFSystem* volume) override;
    // A read-only file is refused. A folder holding entries is removed only
    // with `recursive`; a file inside that cannot be deleted makes the
    // folder's own removal fail, a subfolder that cannot be removed stops
    // the walk.
    bool remove(MCString const& name, bool recursive) override;
    bool rename(MCString const& oldName, MCString const& newName) override;
    PRBasic<IFile> openFile(MCString const& name, uint32_t mode) override;
    IFile* createFile(MCString const& name) override;
    // platform::replaceFile of the two names joined to the folder's path.
    bool replaceFile(MCString const& tmpName, MCString const& name) override;

private:
    // base, a backslash unless base ends in one, and name.
    static MString joined(MString const& base, MCString const& name);
    // Removes the folder at `path` (its spelling as the search found it).
    static bool removeFolder(MString const& path, bool recursive);

    MString root;      // for listing, information and renaming
    MString fullPath;  // for opening, creating and removing
};

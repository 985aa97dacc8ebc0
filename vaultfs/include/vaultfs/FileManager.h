// The process's single entry to data files and folders: a logical path is
// translated (PathTranslation), walked component by component, and ".fsy"
// container files met on the way are mounted as folders. The folders and
// container files it opened stay in three tables, looked up without regard
// to case, until Flush finds that nobody else holds them. The host creates
// the manager and stores it in globalFileManagement; the libraries create
// none. While it exists its Flush and translation serve the disk files
// (FileManagerHooks.h) and its openFile serves MString::readFile. openDir and openFile run on the thread of the idle
// step; Flush may run anywhere.
//
// The walk: a path beginning with two backslashes starts with the UNC
// component "\\server", a drive "C:" is an ordinary first component, empty
// components are passed over. While the ".fsy" switch is on and the walk is
// not yet inside a container, a component C (other than a drive or UNC
// component, which cannot be a file) is first tried as the container file
// C or C + ".fsy" (an open one from the table, else a new disk file);
// otherwise it is a disk folder that must exist. Inside a container each
// component is a folder of it.
//
// Choices where the behaviour was left open:
// - The disk folders and containers a walk opened go into the tables once
//   the whole open succeeded, so later walks reuse them and a failed open
//   (a missing folder or file, a container that cannot be mounted) leaves
//   the tables as they were.
// - A writable walk that finds its container open read-only reopens it
//   writable when nobody else holds the file, its volume or its root; when
//   someone does, or the reopen fails, the walk answers null, so a save
//   never lands silently in a read-only container.
// - A container opened writable first gets the reclaim pass
//   (RFSystemReclaim.h), which gives back what a killed change left; a
//   container it cannot make sense of is left as it is.
// - openFile translates once and walks the translated folder, so a path is
//   never translated twice; a path without a backslash, or one naming a
//   folder, answers null.
// - checkWhichCd: the key of a path that carries one ("CD1:\x" gives
//   "CD1"), else the key name of the present medium whose root begins the
//   path, else the empty string.
// - The constructor hands the medium folder to globalFileAccess and scans
//   once, so its "cd.key" counts from the start; a host that creates the
//   drive monitor later calls RFAccess::setMediumFolder itself.
#pragma once

#include <vaultfs/IDirectory.h>
#include <vaultfs/PathTranslation.h>
#include <vaultfs/RDiskFile.h>
#include <vaultfs/RFSystem.h>
#include <vaultfs/RFSystemDir.h>

#include <corelib/CBProducer.h>
#include <corelib/HashTree.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnLockedClass.h>

#include <platform/CriticalSection.h>

#include <cstdint>
#include <vector>

class FileManager : public RBasic, public PathTranslation {
public:
    static constexpr int32_t kCID = 4132;

    // Folders end in a backslash; the producer carries the medium requests
    // and is not owned.
    FileManager(char const* saveFolder, char const* mediumFolder, char const* programFolder,
                CBProducer* mediumRequests);
    ~FileManager() override;
    FileManager(FileManager const&) = delete;
    FileManager& operator=(FileManager const&) = delete;

    int32_t getCID() const override { return kCID; }

    // A file opened for reading (mode 1) by logical path, or null. It is
    // handed out with no reference held: the caller takes the first.
    IFile* openFile(MCString path);
    // A folder by logical path (a trailing backslash is allowed), or null.
    // `writable` decides only how a container file on the way is opened.
    // Handed out like openFile's file; folders in the tables stay alive
    // through the table's reference until Flush drops them.
    IDirectory* openDir(char const* path, bool writable);
    void enableFsy(bool enable) { fsyEnabled = enable; }

    // The open container file at this disk path, or null.
    RDiskFile* isopen(MString path);
    // The disk folder of the table at this full path, or an empty holder.
    PRBasic<IDirectory> realdirisopen(MString path);
    // The mounted root of the container at this disk path, or null.
    RFSystemDir* checkCache(MString path);
    MString checkWhichCd(MString path);

    // Add an entry keyed by its stored path to the container-root table or,
    // under the disk-folder lock, the disk-folder table. The numbers are
    // unused. True.
    bool addDir(PRBasic<HashTreeElem> entry, uint32_t, uint32_t);
    bool addRDir(PRBasic<HashTreeElem> entry, uint32_t, uint32_t);

    // Drops every table entry that only its table holds, container roots
    // first, then container files, then disk folders. True.
    bool Flush();
    // One pass over a table from `node`: 2 after removing one entry (the
    // caller starts again) or when `stop` is set, 1 when nothing was left to
    // remove.
    uint32_t FlushFiles(AvlTreeElem* node, bool stop);
    uint32_t FlushDirs(AvlTreeElem* node, bool stop);
    uint32_t FlushRDirs(AvlTreeElem* node, bool stop);

    // Entries of the three tables.
    class FileEntry : public HashTreeElem {
    public:
        PRBasic<RDiskFile> file;
    };
    class RootEntry : public HashTreeElem {
    public:
        PRBasic<RFSystem> volume;
        PRBasic<RFSystemDir> root;
        MString medium;
    };
    class FolderEntry : public HashTreeElem {
    public:
        PRBasic<IDirectory> folder;
    };

    int32_t getFileCount() const { return countOf(containerFiles.getRoot()); }
    int32_t getRootCount() const { return countOf(containerRoots.getRoot()); }
    int32_t getFolderCount() const { return countOf(diskFolders.getRoot()); }

private:
    // The table entries a walk made, added only once the whole open
    // succeeded, so a failed open leaves the tables as they were.
    struct Walk {
        std::vector<PRBasic<HashTreeElem>> files;
        std::vector<PRBasic<HashTreeElem>> roots;
        std::vector<PRBasic<HashTreeElem>> folders;
    };
    void commit(Walk& walked);

    // The walk of an already translated path; `logicalPath` names the medium.
    PRBasic<IDirectory> walk(MString const& path, bool writable, MCString const& logicalPath, Walk& walked);
    // The mounted root of the container file at `diskPath` if one opens
    // there (empty when none does, so the component is a disk folder);
    // `failed` is set when the container is there but cannot be used.
    PRBasic<IDirectory> openContainer(MString const& diskPath, bool writable, MCString const& logicalPath,
                                      Walk& walked, bool& failed);
    // Makes the open container file at `diskPath` writable as described
    // above; false when it cannot be.
    bool makeWritable(MString const& diskPath, RDiskFile* file);
    // The reclaim pass over a container just opened writable.
    static void reclaim(RFSystem* volume);
    // The disk folder at `diskPath` from the table, else opened and added;
    // empty when it does not exist.
    PRBasic<IDirectory> openDiskFolder(MString const& diskPath, Walk& walked);

    // One pass of Flush over `table` from `node`; `unused` tells whether
    // only the table holds an entry's object.
    template <class Entry, class Unused>
    uint32_t flushPass(HashTree& table, AvlTreeElem* node, bool stop, Unused unused);
    static int32_t countOf(AvlTreeElem* node);

    static bool flushHook();
    static MTempString translateHook(char const* logicalPath);
    // MString::readFile's opener (MStringFileOpener).
    static IFile* openHook(MCString const& logicalPath);

    CCriticalSection flushLock;
    StRBasic<HashTree> containerFiles;
    StRBasic<HashTree> containerRoots;
    StRBasic<HashTree> diskFolders;
    ZnLockedClass diskFolderLock;
    bool fsyEnabled = true;
};

// The process's file manager, empty until the host stores one.
extern PRBasic<FileManager> globalFileManagement;

/*
 * Turns logical paths into open folders and files, on disk or inside ".fsy" containers. openFile
 * and openDir translate the path and let walk resolve it component by component. What walk opens
 * on the way is collected in a Walk and enters the three tables (container files, container roots,
 * disk folders) through commit only when the whole request succeeded. Flush later drops the
 * entries that nobody but their table refers to. The static hooks reach the manager through
 * globalFileManagement.
 */
#include <vaultfs/FileManager.h>

#include <vaultfs/FileManagerHooks.h>
#include <vaultfs/RDirectoryDisk.h>
#include <vaultfs/RFAccess.h>
#include <vaultfs/RFSystemReclaim.h>

#include "PathText.h"

#include <platform/FileApi.h>

#include <mutex>

PRBasic<FileManager> globalFileManagement;

namespace {

bool isFolderOnDisk(MString const& path)
{
    DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool endsWithFsy(MCString const& name)
{
    // The length test comes first because a name shorter than four characters would give a
    // negative tail offset.
    return name.strLen() >= 4 && pathtext::equal(pathtext::tail(name, name.strLen() - 4), ".fsy");
}

} // namespace

FileManager::FileManager(char const* saveFolder, char const* mediumFolder, char const* programFolder,
                         CBProducer* mediumRequests)
    : PathTranslation(saveFolder, mediumFolder, programFolder, mediumRequests)
{
    FileManagerHooks::setFlush(&FileManager::flushHook);
    FileManagerHooks::setTranslate(&FileManager::translateHook);
    MStringFileOpener::set(&FileManager::openHook);
    if (PRBasic<RFAccess> monitor = globalFileAccess) {
        monitor->setMediumFolder(this->mediumFolder);
        monitor->updateDrives();
    }
}

FileManager::~FileManager()
{
    // Only the manager in globalFileManagement serves the hooks; the holder
    // is already empty while that one is destroyed.
    if (!globalFileManagement || globalFileManagement == this) {
        FileManagerHooks::setFlush(nullptr);
        FileManagerHooks::setTranslate(nullptr);
        MStringFileOpener::set(nullptr);
    }
    aliases.clearAll();
    containerRoots.removeAll();
    containerFiles.removeAll();
    std::lock_guard guard(diskFolderLock);
    diskFolders.removeAll();
}

bool FileManager::flushHook()
{
    // The local reference keeps the manager alive until the call returns, even when the global
    // holder is emptied meanwhile.
    PRBasic<FileManager> manager = globalFileManagement;
    return manager && manager->Flush();
}

MTempString FileManager::translateHook(char const* logicalPath)
{
    PRBasic<FileManager> manager = globalFileManagement;
    if (!manager)
        return MTempString(logicalPath);
    return MTempString(manager->translatecdkey(manager->translatealias(logicalPath)));
}

IFile* FileManager::openHook(MCString const& logicalPath)
{
    PRBasic<FileManager> manager = globalFileManagement;
    return manager ? manager->openFile(logicalPath) : nullptr;
}

IFile* FileManager::openFile(MCString logicalPath)
{
    MString path = translatecdkey(translatealias(MString(logicalPath)));
    int32_t slash = -1;
    for (int32_t i = path.strLen() - 1; i >= 0 && slash < 0; --i)
        if (path.getChr(i) == '\\')
            slash = i;
    // A path needs both a folder part and a file name. For "C:\data\a.txt" the last backslash is
    // at 7, so the folder is "C:\data\" (8 characters) and the name "a.txt".
    if (slash < 0 || slash == path.strLen() - 1)
        return nullptr;
    MString folderPath;
    folderPath.setN(path, slash + 1);
    Walk walked;
    PRBasic<IDirectory> folder = walk(folderPath, false, logicalPath, walked);
    if (!folder)
        return nullptr;
    // Files are opened for reading only, and a name that is not found leaves the tables as they
    // were.
    PRBasic<IFile> file = folder->openFile(pathtext::tail(path, slash + 1), RDiskFile::kModeRead);
    if (file)
        commit(walked);
    return file.handOut();
}

// `writable` matters only for a container on the path; plain disk folders are opened the same way
// either way.
IDirectory* FileManager::openDir(char const* logicalPath, bool writable)
{
    MString path = translatecdkey(translatealias(MString(logicalPath)));
    Walk walked;
    PRBasic<IDirectory> folder = walk(path, writable, logicalPath, walked);
    if (folder)
        commit(walked);
    return folder.handOut();
}

void FileManager::commit(Walk& walked)
{
    for (PRBasic<HashTreeElem>& entry : walked.files)
        containerFiles.addkey(entry);
    for (PRBasic<HashTreeElem>& entry : walked.roots)
        addDir(entry, 0, 0);
    for (PRBasic<HashTreeElem>& entry : walked.folders)
        addRDir(entry, 0, 0);
}

// Starts on disk and tries each component after the drive as a container first, then as a folder.
// With "C:\data\levels", "C:" opens as a folder, then "C:\data.fsy" is tried before "C:\data\".
// Once a container is entered, the remaining components are looked up inside it and never on disk.
PRBasic<IDirectory> FileManager::walk(MString const& path, bool writable, MCString const& logicalPath, Walk& walked)
{
    int32_t const length = path.strLen();
    if (length == 0)
        return {};
    MString diskPath;
    PRBasic<IDirectory> current;
    bool inContainer = false;
    int32_t position = 0;
    bool unc = path.getChr(0) == '\\' && path.getChr(1) == '\\';
    if (unc)
        position = 2;
    bool first = true;
    while (position < length) {
        int32_t end = position;
        while (end < length && path.getChr(end) != '\\')
            ++end;
        MCString component(path.getStr() + position, end - position);
        // The leading backslashes belong to the first component of a network path:
        // "\\server\share" gives "\\server", then "share".
        if (unc && first)
            component = MCString(path.getStr(), end);
        position = end + 1;
        // A leading or doubled backslash gives an empty component. It is skipped before `first` is
        // cleared, so a drive that follows is still recognised.
        if (component.strLen() == 0)
            continue;
        bool const isDrive = first && (unc || (component.strLen() == 2 && component.getChr(1) == ':'));
        first = false;

        if (inContainer) {
            current = current->openDir(component, nullptr);
            if (!current)
                return {};
            continue;
        }
        if (fsyEnabled && !isDrive) {
            MString candidate(diskPath);
            candidate += component;
            if (!endsWithFsy(component))
                candidate += ".fsy";
            bool failed = false;
            PRBasic<IDirectory> root = openContainer(candidate, writable, logicalPath, walked, failed);
            // `failed` means that a container is there but cannot be used, which ends the walk. A
            // null root without it means no container could be opened, and the folder of that name
            // is tried.
            if (failed)
                return {};
            if (root) {
                current = root;
                inContainer = true;
                continue;
            }
        }
        MString folderPath(diskPath);
        folderPath += component;
        folderPath += '\\';
        current = openDiskFolder(folderPath, walked);
        if (!current)
            return {};
        // The next component is appended directly, so this path has to end in a backslash.
        diskPath = current->getFullPath();
    }
    return current;
}

// Reuses the open file and the mounted root where the tables have them, otherwise opens and mounts
// the container. New entries go to `walked`, and only after the root folder has opened, so a
// damaged container is never cached.
PRBasic<IDirectory> FileManager::openContainer(MString const& diskPath, bool writable, MCString const& logicalPath,
                                               Walk& walked, bool& failed)
{
    PRBasic<RDiskFile> file = isopen(diskPath);
    bool const known = file;
    if (known) {
        // A container already open for update also serves read-only requests; only the step from
        // reading to writing needs a switch.
        if (writable && file->getMode() == RDiskFile::kModeRead && !makeWritable(diskPath, file)) {
            failed = true;
            return {};
        }
    } else {
        file = new RDiskFile;
        if (!file->open(diskPath, writable ? RDiskFile::kModeUpdate : RDiskFile::kModeRead))
            return {};
    }

    if (RFSystemDir* root = checkCache(diskPath))
        return PRBasic<IDirectory>(root);

    PRBasic<RFSystem> volume(new RFSystem);
    PRBasic<IDirectory> root;
    if (volume->openOldFSystem(file)) {
        // The reclaim pass writes, so a container opened for reading is mounted without it.
        if (file->getMode() == RDiskFile::kModeUpdate)
            reclaim(volume);
        PRBasic<RFSystemDir> opener(new RFSystemDir);
        root = opener->openDir(RFSystemDir::kRootName, volume);
    }
    if (!root) {
        failed = true;
        return {};
    }
    // A file found in the table already has its entry; only a newly opened one needs another.
    if (!known) {
        PRBasic<FileEntry> entry(new FileEntry);
        entry->file = file;
        entry->setString(diskPath);
        walked.files.emplace_back(entry);
    }
    PRBasic<RootEntry> entry(new RootEntry);
    entry->volume = volume;
    entry->root = static_cast<RFSystemDir*>(static_cast<IDirectory*>(root));
    // Taken from the logical path, because the translated disk path may no longer carry the
    // medium's key.
    entry->medium = checkWhichCd(MString(logicalPath));
    entry->setString(diskPath);
    walked.roots.emplace_back(entry);
    return root;
}

// The outcome is only logged; the container stays mounted whatever the pass found.
void FileManager::reclaim(RFSystem* volume)
{
    RFSystemReclaim::Result const found = RFSystemReclaim::run(volume, true);
    if (!found.sound)
        WMSG("(FileManager::reclaim) a container that makes no sense is left as it is\n");
    else if (found.blocks > 0 || found.pairs > 0)
        DMSG("(FileManager::reclaim) %u blocks given back, %u pairs dropped%s\n", unsigned(found.blocks),
             unsigned(found.pairs), found.written ? "" : " (not all written)");
}

// Reopens the same RDiskFile object in place, so the table entry and a mounted volume keep
// referring to it. On false, openContainer reports a failure and the walk ends.
bool FileManager::makeWritable(MString const& diskPath, RDiskFile* file)
{
    PRBasic<HashTreeElem> found = containerRoots.findkeyci(diskPath);
    auto* mounted = static_cast<RootEntry*>(static_cast<HashTreeElem*>(found));
    // The references the tables account for: the file's table entry, and
    // with a mounted container its volume's file, the root entry's volume
    // and root, and the root's volume.
    bool const onlyTables = mounted ? mounted->root->refCount() == 1 && mounted->volume->refCount() == 2 &&
                                          file->refCount() == 2 + 1
                                    : file->refCount() == 1 + 1;
    // The last 1 in each sum is the reference openContainer holds during the call: 2 in all for an
    // unmounted file, 3 for a mounted one. A higher count means a folder or file of the container
    // is still in use, and its file must not be reopened underneath it.
    if (!onlyTables)
        return false;
    // Opening the volume again converts a descriptor of the older layout,
    // which the read-only opening could not write.
    if (file->open(diskPath, RDiskFile::kModeUpdate)) {
        // openContainer mounts the volume next and runs the reclaim pass there.
        if (!mounted)
            return true;
        if (!mounted->volume->openOldFSystem(file))
            return false;
        reclaim(mounted->volume);
        return true;
    }
    // Not writable on disk: the container stays as it was, read-only.
    if (!file->open(diskPath, RDiskFile::kModeRead)) {
        // The file opens in neither mode now, so both entries leave the tables and a later request
        // starts again from the disk.
        PRBasic<HashTreeElem> root = containerRoots.removekeyci(diskPath);
        PRBasic<HashTreeElem> entry = containerFiles.removekeyci(diskPath);
    }
    return false;
}

PRBasic<IDirectory> FileManager::openDiskFolder(MString const& diskPath, Walk& walked)
{
    if (PRBasic<IDirectory> known = realdirisopen(diskPath))
        return known;
    if (!isFolderOnDisk(diskPath))
        return {};
    PRBasic<RDirectoryDisk> opener(new RDirectoryDisk);
    PRBasic<IDirectory> folder = opener->openDir(diskPath, nullptr);
    if (!folder)
        return {};
    PRBasic<FolderEntry> entry(new FolderEntry);
    entry->folder = folder;
    // Keyed by the folder's own full path, which is also what walk builds the next path from.
    entry->setString(MString(folder->getFullPath()));
    walked.folders.emplace_back(entry);
    return folder;
}

// Answers a plain pointer that the table entry keeps alive, so the caller takes its own reference
// before anything can flush the table.
RDiskFile* FileManager::isopen(MString path)
{
    PRBasic<HashTreeElem> found = containerFiles.findkeyci(path);
    return found ? static_cast<FileEntry*>(static_cast<HashTreeElem*>(found))->file : nullptr;
}

// The reference is taken under the lock, so a flush on another thread sees a count above 1 and
// keeps the folder.
PRBasic<IDirectory> FileManager::realdirisopen(MString path)
{
    std::lock_guard guard(diskFolderLock);
    PRBasic<HashTreeElem> found = diskFolders.findkeyci(path);
    return found ? static_cast<FolderEntry*>(static_cast<HashTreeElem*>(found))->folder : PRBasic<IDirectory>();
}

RFSystemDir* FileManager::checkCache(MString path)
{
    PRBasic<HashTreeElem> found = containerRoots.findkeyci(path);
    return found ? static_cast<RootEntry*>(static_cast<HashTreeElem*>(found))->root : nullptr;
}

MString FileManager::checkWhichCd(MString path)
{
    int32_t colon = path.findFirstChr(':');
    // A colon at 2 or later ends a key of several characters, as in "DISC:\x" (colon at 4). In
    // "C:\x" it is at 1, and the drive is looked up among the monitor's key drives instead.
    if (colon >= 2)
        return getCDkey(path);
    PRBasic<RFAccess> monitor = globalFileAccess;
    if (!monitor)
        return MString();
    // Held while the list is searched; the name is copied into the result before the lock is
    // released.
    std::lock_guard guard(*monitor);
    AllDrives* keys = monitor->getKeyDrives();
    for (int32_t i = 0; i < keys->getCount(); ++i)
        if (Mydrives* drive = keys->getDrive(i); drive && pathtext::startsWith(path, drive->root))
            return drive->name;
    return MString();
}

bool FileManager::addDir(PRBasic<HashTreeElem> entry, uint32_t, uint32_t)
{
    return entry && containerRoots.addkey(entry);
}

bool FileManager::addRDir(PRBasic<HashTreeElem> entry, uint32_t, uint32_t)
{
    std::lock_guard guard(diskFolderLock);
    return entry && diskFolders.addkey(entry);
}

template <class Entry, class Unused>
uint32_t FileManager::flushPass(HashTree& table, AvlTreeElem* node, bool stop, Unused unused)
{
    if (stop)
        return 2;
    if (!node)
        return 1;
    if (flushPass<Entry>(table, node->getLeft(), false, unused) == 2 ||
        flushPass<Entry>(table, node->getRight(), false, unused) == 2)
        return 2;
    // The node and the older entries of the same hash behind it.
    for (AvlTreeElem* element = node; element; element = element->getSame()) {
        auto* entry = static_cast<Entry*>(element);
        if (unused(*entry)) {
            // Held until the pass ends: the removal may drop the last
            // reference to the entry and what it holds.
            PRBasic<HashTreeElem> removed = table.removekeyci(entry->getString());
            return 2;
        }
    }
    return 1;
}

uint32_t FileManager::FlushFiles(AvlTreeElem* node, bool stop)
{
    // A mounted volume holds a reference of its own, so the file of a mounted container counts at
    // least 2 and stays.
    return flushPass<FileEntry>(containerFiles, node, stop,
                                [](FileEntry& entry) { return !entry.file || entry.file->refCount() == 1; });
}

uint32_t FileManager::FlushDirs(AvlTreeElem* node, bool stop)
{
    return flushPass<RootEntry>(containerRoots, node, stop,
                                [](RootEntry& entry) { return !entry.root || entry.root->refCount() == 1; });
}

uint32_t FileManager::FlushRDirs(AvlTreeElem* node, bool stop)
{
    // The caller holds diskFolderLock, which covers both the count test and the removal.
    return flushPass<FolderEntry>(diskFolders, node, stop,
                                  [](FolderEntry& entry) { return !entry.folder || entry.folder->refCount() == 1; });
}

bool FileManager::Flush()
{
    std::lock_guard guard(flushLock);
    // Roots go before files: dropping a root entry can release its volume, and with it the
    // reference that keeps the container file in its table. Each pass removes at most one entry,
    // so three unused roots take three passes answering 2 and a fourth answering 1.
    while (FlushDirs(containerRoots.getRoot(), false) != 1) {
    }
    while (FlushFiles(containerFiles.getRoot(), false) != 1) {
    }
    for (;;) {
        // Locked anew for each pass, so other threads can look up folders in between; the tree's
        // root is read again under the lock.
        std::lock_guard folders(diskFolderLock);
        if (FlushRDirs(diskFolders.getRoot(), false) == 1)
            break;
    }
    return true;
}

int32_t FileManager::countOf(AvlTreeElem* node)
{
    if (!node)
        return 0;
    int32_t count = countOf(node->getLeft()) + countOf(node->getRight());
    // Entries of the same hash hang behind one node, so a node with two of them adds 3.
    for (AvlTreeElem* element = node; element; element = element->getSame())
        ++count;
    return count;
}

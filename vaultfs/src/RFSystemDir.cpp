#include <vaultfs/RFSystemDir.h>

#include <vaultfs/RDirectoryDisk.h>
#include <vaultfs/RFSystemFile.h>

#include "RFSystemEntries.h"

#include <platform/WinPath.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Block = RFSystem::Block;

// Deeper trees than this are taken for damage (a folder inside itself).
constexpr uint32_t kMaxDepth = 256;

bool isRootName(MCString const& name)
{
    size_t const n = std::strlen(RFSystemDir::kRootName);
    return size_t(name.strLen()) == n && std::memcmp(name.getStartAdr(), RFSystemDir::kRootName, n) == 0;
}

// Sets the volume's currentDir for one operation and puts it back after.
class CurrentDirScope {
public:
    CurrentDirScope(RFSystem* volume, uint32_t folder) : volume(volume), saved(volume->currentDir)
    {
        volume->currentDir = folder;
    }
    ~CurrentDirScope() { volume->currentDir = saved; }
    CurrentDirScope(CurrentDirScope const&) = delete;
    CurrentDirScope& operator=(CurrentDirScope const&) = delete;

private:
    RFSystem* volume;
    uint32_t saved;
};

} // namespace

RFSystemDir::RFSystemDir(RFSystem* volume, uint32_t block, MCString const& name)
    : volume(volume), block(block), name(name)
{
}

uint32_t RFSystemDir::hash(char const* text) { return RFSystemFile::hash(text); }

bool RFSystemDir::isEntryName(MCString const& text)
{
    return uint32_t(text.strLen()) < RFSystem::kNameField &&
           platform::isSingleComponentName(
               std::string_view(text.getStartAdr() ? text.getStartAdr() : "", size_t(text.strLen())));
}

uint32_t RFSystemDir::lookup(RFSystem* volume, uint32_t folder, MCString const& entry, bool isFolder)
{
    if (!volume)
        return 0;
    RFSystemEntries entries(volume);
    Block header;
    if (!entries.load(folder))
        return 0;
    uint32_t const index = entries.find(entry, isFolder, &header);
    return index == RFSystem::kNone ? 0 : entries.blockAt(index);
}

uint32_t RFSystemDir::checkforDir(MCString const& entry) { return lookup(volume, block, entry, true); }

uint32_t RFSystemDir::checkforFile(MCString const& entry) { return lookup(volume, block, entry, false); }

bool RFSystemDir::isDirempty(MCString const& entry)
{
    uint32_t const folder = checkforDir(entry);
    if (folder == 0)
        return false;
    RFSystemEntries entries(volume);
    return entries.load(folder) && entries.count() == 0;
}

uint32_t RFSystemDir::parentOf(uint32_t folder)
{
    Block header;
    if (!volume->readTyped(&header, folder, RFSystem::kTypeFolder))
        return RFSystem::kNone;
    uint32_t const parent = header.u32(RFSystemFile::kHeadParent);
    return volume->isBlockNumber(parent) ? parent : RFSystem::kNone;
}

MTempString RFSystemDir::getFullPath()
{
    MString full(volume ? MCString(volume->path) : MCString());
    if (!volume)
        return MTempString(full);
    if (block == RFSystem::kRootBlock) {
        full += "\\";
        full += kRootName;
        full += "\\";
        return MTempString(full);
    }
    // Names from this folder up to the one below the root.
    std::vector<MString> names;
    uint32_t folder = block;
    for (uint32_t steps = 0; folder != RFSystem::kRootBlock && steps < kMaxDepth; ++steps) {
        Block header;
        if (!volume->readTyped(&header, folder, RFSystem::kTypeFolder))
            break;
        names.emplace_back(RFSystemFile::headerName(header));
        folder = header.u32(RFSystemFile::kHeadParent);
    }
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        full += "\\";
        full += *it;
    }
    full += "\\";
    return MTempString(full);
}

PRBasic<IDirectory> RFSystemDir::openDir(MCString const& path, RFSystem* given)
{
    RFSystem* const on = volume ? static_cast<RFSystem*>(volume) : given;
    Block header;
    if (!on || !on->readTyped(&header, RFSystem::kRootBlock, RFSystem::kTypeFolder))
        return {};
    if (isRootName(path)) {
        if (!volume) {
            volume = on;
            block = RFSystem::kRootBlock;
            name = path;
        }
        on->currentDir = RFSystem::kRootBlock;
        return PRBasic<IDirectory>(new RFSystemDir(on, RFSystem::kRootBlock, path));
    }

    uint32_t folder = volume ? block : RFSystem::kRootBlock;
    if (path.getChr(0) == '\\' && path.getChr(1) == '\\')
        folder = RFSystem::kRootBlock;
    int32_t start = 0;
    bool any = false;
    for (int32_t i = 0; i <= path.strLen(); ++i) {
        if (i < path.strLen() && path.getChr(i) != '\\')
            continue;
        MCString const component(path.getStartAdr() + start, i - start);
        start = i + 1;
        if (component.strLen() == 0)
            continue;
        if (!isEntryName(component))
            return {};
        uint32_t const next = lookup(on, folder, component, true);
        if (next == 0)
            return {};
        folder = next;
        any = true;
    }
    if (!any)
        return {};
    on->currentDir = folder;
    return PRBasic<IDirectory>(new RFSystemDir(on, folder, path));
}

bool RFSystemDir::closeDir(uint32_t levels)
{
    if (!volume)
        return true;
    uint32_t steps = 0;
    while (block != RFSystem::kRootBlock && steps < (levels > 0 ? levels : kMaxDepth)) {
        uint32_t const parent = parentOf(block);
        if (parent == RFSystem::kNone)
            break;
        block = parent;
        ++steps;
    }
    volume->currentDir = block;
    return true;
}

MTempString RFSystemDir::getFileList(MCString const& pattern, int32_t select)
{
    MString list;
    if (!volume)
        return MTempString(list);
    RFSystemEntries entries(volume);
    if (!entries.load(block))
        return MTempString(list);
    MString const wanted(pattern);
    bool const every = std::strcmp(wanted.getStr(), "*.*") == 0;
    // Pairs that name nothing and second pairs of a name, which a kill in
    // the middle of a change can leave, are passed over as look-ups do.
    std::set<std::string> listed;
    for (uint32_t i = 0; i < entries.count(); ++i) {
        Block header;
        if (!volume->isBlockNumber(entries.blockAt(i)) || !volume->readBlock(&header, entries.blockAt(i)) ||
            !RFSystemEntries::pairNames(entries.hashAt(i), header) ||
            !listed.insert(RFSystemEntries::nameKey(header)).second)
            continue;
        bool const folder = header.type() == RFSystem::kTypeFolder;
        MString const entry(RFSystemFile::headerName(header));
        if (entry.strLen() == 0)
            continue;
        if (!every) {
            bool const kind = select == IDirectory::kSelectAll ||
                              (select == IDirectory::kSelectFolders && folder) ||
                              (select == IDirectory::kSelectFiles && !folder);
            if (!kind || !RDirectoryDisk::wildcmp(wanted.getStr(), entry.getStr()))
                continue;
        }
        list += entry;
        list += folder ? " <Dir>" : " <File>";
    }
    return MTempString(list);
}

bool RFSystemDir::getFileInfo(MCString const& entry, FInfo* info)
{
    if (!volume || !info || !isEntryName(entry))
        return false;
    RFSystemEntries entries(volume);
    if (!entries.load(block))
        return false;
    Block header;
    bool folder = true;
    if (entries.find(entry, true, &header) == RFSystem::kNone) {
        folder = false;
        if (entries.find(entry, false, &header) == RFSystem::kNone)
            return false;
    }
    info->length = header.u32(RFSystemFile::kHeadLength);
    info->name = RFSystemFile::headerName(header);
    info->path = getFullPath();
    info->attributes = folder ? FInfo::kFolder : FInfo::kPlain;
    info->time = RFSystemFile::readTime(header, RFSystemFile::kHeadCreated);
    return true;
}

IDirectory* RFSystemDir::createDir(MCString const& entry, RFSystem*)
{
    if (!volume || !isEntryName(entry))
        return nullptr;
    RFSystemEntries entries(volume);
    Block header;
    if (!entries.load(block) || entries.find(entry, true, &header) != RFSystem::kNone)
        return nullptr;
    CurrentDirScope scope(volume, block);
    uint32_t const fresh = volume->getEmptyBlock();
    if (fresh == RFSystem::kNone)
        return nullptr;
    RFSystemFile made;
    bool ok = made.init(fresh, volume, entry) && volume->readBlock(&header, fresh);
    if (ok) {
        RFSystemFile::makeFolderHeader(&header, block);
        ok = volume->writeBlock(&header, fresh) &&
             entries.append(RFSystemFile::hash(entry) + RFSystemEntries::kFolderHashOffset, fresh);
    }
    if (!ok) {
        volume->deleteBlock(fresh);
        return nullptr;
    }
    return new RFSystemDir(volume, fresh, entry);
}

IFile* RFSystemDir::createFile(MCString const& entry)
{
    if (!volume || !isEntryName(entry))
        return nullptr;
    RFSystemEntries entries(volume);
    Block header;
    if (!entries.load(block))
        return nullptr;
    uint32_t const existing = entries.find(entry, false, &header);
    CurrentDirScope scope(volume, block);
    // The new empty header is written before anything links to it.
    uint32_t const fresh = volume->getEmptyBlock();
    if (fresh == RFSystem::kNone)
        return nullptr;
    auto file = std::make_unique<RFSystemFile>();
    if (!file->init(fresh, volume, entry)) {
        volume->deleteBlock(fresh);
        return nullptr;
    }
    if (existing == RFSystem::kNone) {
        if (!entries.append(RFSystemFile::hash(entry), fresh)) {
            volume->deleteBlock(fresh);
            return nullptr;
        }
    } else {
        // One block write puts the empty file in place of the old one.
        uint32_t const old = entries.blockAt(existing);
        if (!entries.setPairAt(existing, entries.hashAt(existing), fresh)) {
            volume->deleteBlock(fresh);
            return nullptr;
        }
        releaseFile(old);
    }
    file->setMode(3);
    return file.release();
}

void RFSystemDir::releaseFile(uint32_t header)
{
    // Nothing links to the file any more. A damaged one keeps its blocks
    // until the next writable opening gives them back.
    RFSystemFile released;
    if (released.init(header, volume))
        released.releaseBlocks();
}

bool RFSystemDir::replaceFile(MCString const& tmpName, MCString const& entry)
{
    if (!volume || !isEntryName(tmpName) || !isEntryName(entry) ||
        (tmpName.strLen() == entry.strLen() && strcmpci(MCNString(tmpName), MCNString(entry)) == 0))
        return false;
    RFSystemEntries entries(volume);
    Block header;
    Block other;
    if (!entries.load(block))
        return false;
    uint32_t const temporary = entries.find(tmpName, false, &header);
    if (temporary == RFSystem::kNone)
        return false;
    uint32_t const fresh = entries.blockAt(temporary);
    uint32_t const existing = entries.find(entry, false, &other);
    // 1. The new file's header takes the final name: its own pair no longer
    //    names it, so the folder still shows the old state.
    if (!RFSystemEntries::writeHeaderName(volume, &header, fresh, entry))
        return false;
    // 2. One block write shows the new state: without an old file the pair
    //    takes the final name's hash ...
    if (existing == RFSystem::kNone)
        return entries.setPairAt(temporary, RFSystemFile::hash(entry), fresh);
    // ... otherwise the old pair is redirected to the new header.
    uint32_t const old = entries.blockAt(existing);
    if (!entries.setPairAt(existing, entries.hashAt(existing), fresh))
        return false;
    // 3. The new file is in place. The temporary pair, which names nothing
    //    now, goes, then the old file's blocks; what a failure here leaves
    //    the next writable opening gives back.
    if (entries.removeAt(temporary))
        releaseFile(old);
    return true;
}

PRBasic<IFile> RFSystemDir::openFile(MCString const& entry, uint32_t mode)
{
    uint32_t const header = isEntryName(entry) ? checkforFile(entry) : 0;
    if (header == 0)
        return {};
    PRBasic<IFile> holder;
    auto* file = new RFSystemFile;
    holder = file;
    if (!file->init(header, volume))
        return {};
    file->setMode(mode);
    return holder;
}

bool RFSystemDir::rename(MCString const& oldName, MCString const& newName)
{
    if (!volume || !isEntryName(oldName) || !isEntryName(newName))
        return false;
    RFSystemEntries entries(volume);
    if (!entries.load(block))
        return false;
    Block header;
    Block other;
    uint32_t const folder = entries.find(oldName, true, &header);
    if (folder != RFSystem::kNone) {
        uint32_t const clash = entries.find(newName, true, &other);
        if (clash != RFSystem::kNone && clash != folder)
            return false;
        return entries.renameAt(folder, &header, newName);
    }
    uint32_t const file = entries.find(oldName, false, &header);
    if (file == RFSystem::kNone)
        return false;
    uint32_t const clash = entries.find(newName, false, &other);
    if (clash != RFSystem::kNone && clash != file)
        return false;
    CurrentDirScope scope(volume, block);
    RFSystemFile renamed;
    return renamed.init(entries.blockAt(file), volume) && renamed.rename(oldName, newName);
}

bool RFSystemDir::removeFile(uint32_t parent, uint32_t fileBlock)
{
    RFSystemFile file;
    return file.init(fileBlock, volume) && file.deleteFile(parent);
}

bool RFSystemDir::removeFolder(uint32_t parent, uint32_t child, bool recursive, uint32_t depth)
{
    if (depth >= kMaxDepth || child == RFSystem::kRootBlock)
        return false;
    RFSystemEntries inside(volume);
    if (!inside.load(child) || (inside.count() > 0 && !recursive))
        return false;
    // From the last entry back, so no pair has to move up.
    for (uint32_t i = inside.count(); i-- > 0;) {
        Block header;
        uint32_t const entry = inside.blockAt(i);
        if (!volume->isBlockNumber(entry) || !volume->readBlock(&header, entry))
            return false;
        bool const ok = header.type() == RFSystem::kTypeFolder ? removeFolder(child, entry, true, depth + 1)
                                                                : removeFile(child, entry);
        if (!ok)
            return false;
    }
    RFSystemEntries outside(volume);
    if (!outside.load(parent))
        return false;
    for (uint32_t i = 0; i < outside.count(); ++i)
        if (outside.blockAt(i) == child && outside.hashAt(i) % 256 == RFSystemEntries::kFolderHashOffset)
            return outside.removeAt(i) && volume->deleteBlock(child);
    return false;
}

bool RFSystemDir::remove(MCString const& entry, bool recursive)
{
    if (!volume || !isEntryName(entry))
        return false;
    if (uint32_t const folder = checkforDir(entry))
        return removeFolder(block, folder, recursive, 0);
    if (uint32_t const file = checkforFile(entry))
        return removeFile(block, file);
    return false;
}

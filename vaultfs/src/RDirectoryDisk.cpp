#include <vaultfs/RDirectoryDisk.h>

#include <vaultfs/RDiskFile.h>

#include "DiskSearch.h"

#include <platform/FileApi.h>
#include <platform/WinPath.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool endsWithSeparator(MString const& path) { return path.strLen() > 0 && path.getChr(path.strLen() - 1) == '\\'; }

bool isEntryName(MCString const& name)
{
    return platform::isSingleComponentName(std::string_view(name.getStartAdr() ? name.getStartAdr() : "",
                                                            static_cast<size_t>(name.strLen())));
}

// The search pattern of every entry in `folder`.
MString everyEntryOf(MString const& folder)
{
    MString pattern(folder);
    pattern += endsWithSeparator(folder) ? "*.*" : "\\*.*";
    return pattern;
}

// Creating and removing drop one leading backslash, so an empty folder path
// names the entry itself; "\\server" forms keep both.
void dropSingleLeadingSeparator(MString& path)
{
    if (path.getChr(0) == '\\' && path.getChr(1) != '\\')
        path.removeHead(1);
}

uint32_t attributesOf(DWORD platformAttributes)
{
    struct Bit {
        DWORD platform;
        uint32_t engine;
    };
    static constexpr Bit kBits[] = {
        {FILE_ATTRIBUTE_ARCHIVE, FInfo::kArchive},       {FILE_ATTRIBUTE_TEMPORARY, FInfo::kTemporary},
        {FILE_ATTRIBUTE_HIDDEN, FInfo::kHidden},         {FILE_ATTRIBUTE_SYSTEM, FInfo::kSystem},
        {FILE_ATTRIBUTE_COMPRESSED, FInfo::kCompressed}, {FILE_ATTRIBUTE_DIRECTORY, FInfo::kFolder},
        {FILE_ATTRIBUTE_READONLY, FInfo::kReadOnly},
    };
    uint32_t attributes = 0;
    for (Bit const& bit : kBits)
        if (platformAttributes & bit.platform)
            attributes |= bit.engine;
    return attributes ? attributes : FInfo::kPlain;
}

// The entry's path as the search spells it: the searched folder part and
// the name found.
MString foundPath(MString const& searched, char const* foundName)
{
    char const* text = searched.getStr();
    char const* lastSeparator = std::strrchr(text, '\\');
    MString path(MCString(text, lastSeparator ? static_cast<int32_t>(lastSeparator - text) + 1 : 0));
    path += foundName;
    return path;
}

} // namespace

bool RDirectoryDisk::setRoot(MCString const& path)
{
    root = path;
    int32_t n = root.strLen();
    if (n >= 2 && root.getChr(n - 1) == '\\' && root.getChr(n - 2) == '\\')
        root.removeTail(1);
    fullPath = root;
    return true;
}

MString RDirectoryDisk::joined(MString const& base, MCString const& name)
{
    MString path(base);
    if (!endsWithSeparator(base))
        path += '\\';
    path += name;
    return path;
}

int RDirectoryDisk::wildcmp(char const* pattern, char const* name)
{
    char const* resumePattern = nullptr;
    char const* retryName = nullptr;
    while (*name && *pattern != '*') {
        if (*pattern != *name && *pattern != '?')
            return 0;
        ++pattern;
        ++name;
    }
    // From here on a '*' has been seen, so the resume point is set before a
    // mismatch can go back to it.
    while (*name) {
        if (*pattern == '*') {
            if (!*++pattern)
                return 1;
            resumePattern = pattern;
            retryName = name + 1;
        } else if (*pattern == *name || *pattern == '?') {
            ++pattern;
            ++name;
        } else {
            pattern = resumePattern;
            name = retryName++;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern ? 0 : 1;
}

PRBasic<IDirectory> RDirectoryDisk::openDir(MCString const& name, RFSystem*)
{
    MString path(name);
    if (!endsWithSeparator(path))
        path += '\\';
    RDirectoryDisk* folder = new RDirectoryDisk;
    folder->setRoot(path);
    return PRBasic<IDirectory>(folder);
}

MTempString RDirectoryDisk::getFileList(MCString const& pattern, int32_t select)
{
    MString list;
    MString wanted(pattern);
    bool everything = std::strcmp(wanted.getStr(), "*.*") == 0;
    if (!everything && select != kSelectAll && select != kSelectFolders && select != kSelectFiles)
        return list;
    for (DiskSearch search(everyEntryOf(root).getStr()); search.found();) {
        if (!search.isDots()) {
            bool folder = search.isFolder();
            bool kindTaken = select == kSelectAll || (select == kSelectFolders) == folder;
            if (everything || (kindTaken && wildcmp(wanted.getStr(), search.entry().cFileName))) {
                list += search.entry().cFileName;
                list += folder ? " <Dir>" : " <File>";
            }
        }
        if (!search.next())
            break;
    }
    return list;
}

bool RDirectoryDisk::getFileInfo(MCString const& name, FInfo* info)
{
    if (!info || !isEntryName(name))
        return false;
    MString path = joined(root, name);
    DiskSearch search(path.getStr());
    if (!search.found())
        return false;
    WIN32_FIND_DATA const& entry = search.entry();
    info->length = entry.nFileSizeLow;
    info->name = entry.cFileName;
    info->path = foundPath(path, entry.cFileName);
    info->time = CTime(platform::timeTFromFileTime(entry.ftLastWriteTime));
    info->attributes = attributesOf(entry.dwFileAttributes);
    return true;
}

IDirectory* RDirectoryDisk::createDir(MCString const& name, RFSystem*)
{
    if (!isEntryName(name))
        return nullptr;
    MString path(fullPath);
    if (!endsWithSeparator(root))
        path += '\\';
    path += name;
    if (!CreateDirectory(path.getStr(), nullptr))
        return nullptr;
    RDirectoryDisk* folder = new RDirectoryDisk;
    folder->setRoot(path);
    return folder;
}

bool RDirectoryDisk::remove(MCString const& name, bool recursive)
{
    if (!isEntryName(name))
        return false;
    MString target = joined(fullPath, name);
    dropSingleLeadingSeparator(target);
    DiskSearch search(target.getStr());
    if (!search.found())
        return false;
    if (search.isFolder())
        return removeFolder(foundPath(target, search.entry().cFileName), recursive);
    if (search.entry().dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return false;
    return DeleteFile(target.getStr()) != FALSE;
}

bool RDirectoryDisk::removeFolder(MString const& path, bool recursive)
{
    struct Entry {
        MString name;
        bool folder;
    };
    std::vector<Entry> entries;
    {
        DiskSearch search(everyEntryOf(path).getStr());
        for (bool more = search.found(); more; more = search.next())
            if (!search.isDots())
                entries.push_back({MString(search.entry().cFileName), search.isFolder()});
    }
    if (!entries.empty() && !recursive)
        return false;
    for (Entry const& entry : entries) {
        MString entryPath = joined(path, entry.name);
        // A symbolic link is never a folder here, so it is deleted as an
        // entry and what it points to stays. A file that cannot be deleted
        // makes the folder's removal below fail.
        if (!entry.folder)
            DeleteFile(entryPath.getStr());
        else if (!removeFolder(entryPath, true))
            return false;
    }
    return RemoveDirectory(path.getStr()) != FALSE;
}

bool RDirectoryDisk::rename(MCString const& oldName, MCString const& newName)
{
    if (!isEntryName(oldName) || !isEntryName(newName))
        return false;
    return MoveFile(joined(root, oldName).getStr(), joined(root, newName).getStr()) != FALSE;
}

PRBasic<IFile> RDirectoryDisk::openFile(MCString const& name, uint32_t mode)
{
    if (!isEntryName(name))
        return {};
    RDiskFile* file = new RDiskFile;
    PRBasic<IFile> holder(file);
    if (!file->open(joined(fullPath, name), static_cast<unsigned short>(mode & 0xFFFF)))
        return {};
    return holder;
}

IFile* RDirectoryDisk::createFile(MCString const& name)
{
    if (!isEntryName(name))
        return nullptr;
    MString path = joined(fullPath, name);
    dropSingleLeadingSeparator(path);
    RDiskFile* file = new RDiskFile;
    if (!file->open(path, RDiskFile::kModeCreate)) {
        delete file;
        return nullptr;
    }
    return file;
}

bool RDirectoryDisk::replaceFile(MCString const& tmpName, MCString const& name)
{
    if (!isEntryName(tmpName) || !isEntryName(name))
        return false;
    // The paths createFile made the temporary file with.
    MString from = joined(fullPath, tmpName);
    MString to = joined(fullPath, name);
    dropSingleLeadingSeparator(from);
    dropSingleLeadingSeparator(to);
    return platform::replaceFile(from.getStr(), to.getStr());
}

#include <vaultfs/RDiskFile.h>

#include <vaultfs/FSPrefix.h>

#include <platform/FileApi.h>

#include <algorithm>
#include <cstring>

HANDLE RDiskFile::openHandle(char const* name, unsigned short mode)
{
    DWORD access = GENERIC_READ;
    DWORD share = 0;
    DWORD creation = OPEN_EXISTING;
    switch (mode) {
    case kModeRead:
        share = FILE_SHARE_READ;
        break;
    case kModeUpdate:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    case kModeCreate:
        access = GENERIC_READ | GENERIC_WRITE;
        creation = CREATE_ALWAYS;
        break;
    case kModeCreateNew:
        access = GENERIC_READ | GENERIC_WRITE;
        creation = CREATE_NEW;
        break;
    default:
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool RDiskFile::open(MCString const& name, unsigned short newMode)
{
    close();
    if (newMode < kModeRead || newMode > kModeCreateNew)
        return false;
    MString fileName(name);
    HANDLE opened = INVALID_HANDLE_VALUE;
    if (newMode == kModeRead || newMode == kModeUpdate) {
        MString currentPrefix = globalFSPrefix->getPrefix();
        if (currentPrefix.strLen() > 0) {
            char const* text = fileName.getStr();
            char const* lastSeparator = std::strrchr(text, '\\');
            int32_t folderLength = lastSeparator ? static_cast<int32_t>(lastSeparator - text) + 1 : 0;
            MString prefixed(MCString(text, folderLength));
            prefixed += currentPrefix;
            prefixed += MCString(text + folderLength, fileName.strLen() - folderLength);
            opened = openHandle(prefixed.getStr(), newMode);
        }
    }
    if (opened == INVALID_HANDLE_VALUE)
        opened = openHandle(fileName.getStr(), newMode);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    handle = opened;
    mode = newMode;
    path = fileName;
    return true;
}

bool RDiskFile::close()
{
    path.clear();
    mode = 0;
    mapping.unmap();
    viewed = 0;
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    bool closed = CloseHandle(handle) != FALSE;
    handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool RDiskFile::flush()
{
    return isOpen() && FlushFileBuffers(handle) != FALSE;
}

IFile* RDiskFile::clone()
{
    if (mode != kModeRead)
        return nullptr;
    RDiskFile* copy = new RDiskFile;
    if (copy->open(path, kModeRead))
        copy->goPos(getPos(), kFromStart);
    return copy;
}

bool RDiskFile::goPos(int32_t offset, uint16_t origin)
{
    if (!isOpen())
        return false;
    DWORD method;
    switch (origin) {
    case kFromStart:
        method = FILE_BEGIN;
        break;
    case kFromCurrent:
        method = FILE_CURRENT;
        break;
    case kFromEnd:
        method = FILE_END;
        break;
    default:
        return false;
    }
    return SetFilePointer(handle, offset, nullptr, method) != INVALID_SET_FILE_POINTER;
}

int32_t RDiskFile::getPos()
{
    if (!isOpen())
        return 0;
    return static_cast<int32_t>(SetFilePointer(handle, 0, nullptr, FILE_CURRENT));
}

int32_t RDiskFile::getLength()
{
    if (!isOpen())
        return -1;
    return static_cast<int32_t>(GetFileSize(handle, nullptr));
}

bool RDiskFile::isEof()
{
    if (!isOpen())
        return true;
    return getPos() == getLength();
}

bool RDiskFile::read(void* buffer, int32_t count)
{
    if (!isOpen() || count < 0)
        return false;
    DWORD transferred = 0;
    return ReadFile(handle, buffer, static_cast<DWORD>(count), &transferred, nullptr) != FALSE &&
           transferred == static_cast<DWORD>(count);
}

bool RDiskFile::mayWrite() const { return isOpen() && mode != kModeRead; }

bool RDiskFile::write(void const* buffer, int32_t count)
{
    if (count < 0 || !mayWrite())
        return false;
    DWORD transferred = 0;
    return WriteFile(handle, buffer, static_cast<DWORD>(count), &transferred, nullptr) != FALSE &&
           transferred == static_cast<DWORD>(count);
}

bool RDiskFile::readAt(uint32_t offset, void* buffer, int32_t count)
{
    DWORD transferred = 0;
    return isOpen() && count >= 0 && platform::readAt(handle, offset, buffer, DWORD(count), &transferred) &&
           transferred == DWORD(count);
}

bool RDiskFile::writeAt(uint32_t offset, void const* buffer, int32_t count)
{
    DWORD transferred = 0;
    return count >= 0 && mayWrite() && platform::writeAt(handle, offset, buffer, DWORD(count), &transferred) &&
           transferred == DWORD(count);
}

uint8_t const* RDiskFile::view(uint32_t offset, uint32_t count)
{
    uint64_t const end = uint64_t(offset) + count;
    if (end > viewed) {
        int32_t const length = getLength();
        if (length < 0 || end > uint64_t(length))
            return nullptr;
        // Mapped with room to grow, so that appends seldom need a new mapping.
        size_t const room = std::max(size_t(length) * 2, size_t(1) << 20);
        if (uint64_t(length) > mapping.size() && !mapping.map(handle, room))
            return nullptr;
        viewed = uint32_t(length);
    }
    return mapping.data() + offset;
}

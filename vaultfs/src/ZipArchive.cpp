/*
 * Creates and reads zip archives with minizip, one open entry at a time. The archive owns the
 * minizip handle and hands out entry files, which reach it through a binding that their clones
 * share. Opening another entry or closing the archive clears that binding, so entry files that
 * outlive their entry fail instead of using a closed handle. Creating and opening both close the
 * previous archive first, so at most one of the two archive handles is set.
 */
#include <vaultfs/ZipArchive.h>

#include <vaultfs/FileManagerHooks.h>

#include <platform/WinPath.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <climits>
#include <string>

namespace {

// The disk path of an archive's logical name: the file manager's
// translation, then the platform's mapping of the Windows path.
bool diskPathOf(char const* name, std::string& diskPath)
{
    if (!name)
        return false;
    MTempString translated = FileManagerHooks::translate(name);
    return translated.strLen() > 0 && platform::linuxPath(translated.getStr(), diskPath);
}

} // namespace

ZipIOFile::ZipIOFile(MCString const& name, int32_t length) : name(name), length(length), binding(new Binding) {}

ZipIOFile::ZipIOFile(ZipIOFile const& other)
    : IFile(), name(other.name), length(other.length), binding(other.binding)
{
}

// Setting one handle clears the other, so the binding shows whether the entry is being written or
// read.
void ZipIOFile::setZLib_zf(void* zipHandle)
{
    binding->zipHandle = zipHandle;
    binding->unzipHandle = nullptr;
}

void ZipIOFile::setZLib_unzf(void* unzipHandle)
{
    binding->unzipHandle = unzipHandle;
    binding->zipHandle = nullptr;
}

// Takes effect in every clone at once, as they share the binding.
void ZipIOFile::invalidate()
{
    binding->zipHandle = nullptr;
    binding->unzipHandle = nullptr;
}

IFile* ZipIOFile::clone() { return new ZipIOFile(*this); }

// A written entry can only grow at its end, so its position is its length. While reading, minizip
// keeps the position in the handle, so clones share it; an error or a value beyond 32 bits gives
// 0.
int32_t ZipIOFile::getPos()
{
    if (binding->zipHandle)
        return length;
    if (!binding->unzipHandle)
        return 0;
    z_off_t position = unztell(binding->unzipHandle);
    return position < 0 || position > INT32_MAX ? 0 : static_cast<int32_t>(position);
}

// An entry that is being written or has been invalidated also counts as at its end.
bool ZipIOFile::isEof() { return !binding->unzipHandle || unzeof(binding->unzipHandle) != 0; }

bool ZipIOFile::read(void* buffer, int32_t count)
{
    if (!binding->unzipHandle || count < 0 || (count > 0 && !buffer))
        return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // minizip may deliver less than was asked, so the loop goes on until the count is met.
        // Zero means the end and a negative value an error; either way the bytes read so far are
        // in the buffer and the position has moved.
        int got = unzReadCurrentFile(binding->unzipHandle, bytes + done, static_cast<unsigned>(count - done));
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool ZipIOFile::write(void const* buffer, int32_t count)
{
    // The last test keeps the length within 32 bits: at length 2147483000 only 647 more bytes are
    // accepted.
    if (!binding->zipHandle || count < 0 || (count > 0 && !buffer) || count > INT32_MAX - length)
        return false;
    if (zipWriteInFileInZip(binding->zipHandle, buffer, static_cast<unsigned>(count)) != ZIP_OK)
        return false;
    length += count;
    return true;
}

ZipArchive::~ZipArchive() { closeZip(); }

bool ZipArchive::createZip(char const* name)
{
    closeZip();
    std::string diskPath;
    if (!diskPathOf(name, diskPath))
        return false;
    // This mode starts a new archive, and an existing file at that path is overwritten.
    zipHandle = zipOpen(diskPath.c_str(), APPEND_STATUS_CREATE);
    return zipHandle != nullptr;
}

bool ZipArchive::openZip(char const* name)
{
    closeZip();
    std::string diskPath;
    if (!diskPathOf(name, diskPath))
        return false;
    unzipHandle = unzOpen(diskPath.c_str());
    return unzipHandle != nullptr;
}

bool ZipArchive::closeZip()
{
    // The entry must be closed before the archive that holds it.
    bool clean = closeFileInZip();
    // minizip frees its handle whatever the close reports, so it is never
    // kept for a second attempt.
    if (zipHandle) {
        // The close stands left of the && so that it runs even when an earlier step failed.
        clean = zipClose(zipHandle, nullptr) == ZIP_OK && clean;
        zipHandle = nullptr;
    }
    if (unzipHandle) {
        clean = unzClose(unzipHandle) == UNZ_OK && clean;
        unzipHandle = nullptr;
    }
    return clean;
}

ZipIOFile* ZipArchive::createFileInZip(char const* name, int32_t level)
{
    // minizip leaks the entry's header when zlib refuses the level, so a
    // level outside zlib's range is refused here.
    if (!zipHandle || level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
        return nullptr;
    closeFileInZip();
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(zipHandle, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level) != ZIP_OK)
        return nullptr;
    ZipIOFile* entry = new ZipIOFile(MCString(name), 0);
    entry->setZLib_zf(zipHandle);
    // Kept so that closeFileInZip() can invalidate this entry before the next one opens.
    current = entry;
    return entry;
}

ZipIOFile* ZipArchive::openFileInZip(char const* name)
{
    if (!unzipHandle)
        return nullptr;
    closeFileInZip();
    unz_file_info info{};
    // The 1 asks minizip for a case-sensitive match of the name.
    if (!name || unzLocateFile(unzipHandle, name, 1) != UNZ_OK || unzOpenCurrentFile(unzipHandle) != UNZ_OK)
        return nullptr;
    if (unzGetCurrentFileInfo(unzipHandle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > static_cast<uLong>(INT32_MAX)) {
        // The entry is already open in minizip but not yet in current, so closeFileInZip() would
        // not close it.
        unzCloseCurrentFile(unzipHandle);
        return nullptr;
    }
    ZipIOFile* entry = new ZipIOFile(MCString(name), static_cast<int32_t>(info.uncompressed_size));
    entry->setZLib_unzf(unzipHandle);
    current = entry;
    return entry;
}

// Having no open entry counts as success.
bool ZipArchive::closeFileInZip()
{
    if (!current)
        return true;
    // Invalidated before the release, since the release may destroy the object and clones may live
    // on.
    current->invalidate();
    PRBasic<ZipIOFile>::release(current);
    if (zipHandle)
        return zipCloseFileInZip(zipHandle) == ZIP_OK;
    // When an entry was read to its end, minizip checks the CRC at this point, so damaged data can
    // show up only as a failed close.
    return unzCloseCurrentFile(unzipHandle) == UNZ_OK;
}

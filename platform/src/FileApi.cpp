// Opening, reading, writing and positioning files behind Win32-shaped calls.
#include <platform/FileApi.h>

#include <platform/CrashPoint.h>

#include <platform/WinPath.h>

#include "DiskFileDescriptor.h"
#include "FileErrors.h"
#include "PathResolver.h"
#include "ShareTable.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {
namespace {

// The object behind a file handle. It owns the descriptor and the file's admission to the share
// table, and keeps the granted access so that later calls can be checked without asking the
// system.
class DiskFile final : public KernelObject {
public:
    DiskFile(UniqueFd fd, FileKey key, DWORD access, uint64_t ticket)
        : m_fd(std::move(fd)), m_key(key), m_access(access), m_ticket(ticket)
    {
    }
    // The ticket tells this opening apart from others of the same file, which share its key.
    ~DiskFile() override { ShareTable::instance().leave(m_key, m_ticket, m_fd); }

    int fd() const { return m_fd.get(); }
    bool mayRead() const { return m_access & GENERIC_READ; }
    bool mayWrite() const { return m_access & GENERIC_WRITE; }

private:
    UniqueFd m_fd;
    FileKey m_key;
    DWORD m_access;
    uint64_t m_ticket;
};

DiskFile* diskFile(HANDLE handle)
{
    // The cast yields null for a null object and for a handle of another kind, such as an event,
    // so both end as ERROR_INVALID_HANDLE.
    DiskFile* file = dynamic_cast<DiskFile*>(fromHandle(handle));
    if (file == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

HANDLE fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

int accessFlags(DWORD access)
{
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    // Access without either right still opens read-only, as open needs some mode; mayRead then
    // refuses reads on the handle.
    return read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
}

// Opens the file as the creation disposition asks; `existed` tells whether
// it was there before. Never truncates: that waits for the share check.
// O_NONBLOCK keeps a FIFO from blocking the open; only regular files are
// accepted afterwards.
DWORD openDescriptor(const std::string& path, DWORD access, DWORD creation, UniqueFd& fd, bool& existed)
{
    const int flags = accessFlags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A file that appears or vanishes between the two opens sends the loop
    // round again; three rounds are plenty for any real race.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // CREATE_NEW skips the plain open, because an existing file must make it fail.
        if (creation != CREATE_NEW) {
            fd = UniqueFd(::open(path.c_str(), flags));
            if (fd) {
                existed = true;
                return ERROR_SUCCESS;
            }
            if (errno != ENOENT)
                return errorFromErrno(errno);
            if (creation == OPEN_EXISTING)
                return missingEntryError(path);
        }
        // crashPoint stands directly before each step here that creates, truncates, writes or
        // flushes a file.
        platform::crashPoint();
        // O_EXCL makes success prove that this call created the file, which is what `existed`
        // reports. With O_CREAT alone, a file made by another process in between would pass for a
        // new one.
        fd = UniqueFd(::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666));
        if (fd) {
            existed = false;
            return ERROR_SUCCESS;
        }
        // The name turned up after the first open missed it, so the next round tries to open it. A
        // dangling symbolic link gives ENOENT and EEXIST every time and ends in
        // ERROR_ACCESS_DENIED after three rounds.
        if (errno == EEXIST) {
            if (creation == CREATE_NEW)
                return ERROR_FILE_EXISTS;
            continue;
        }
        // When creating, ENOENT means that a folder on the way is missing, not the file itself.
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno);
    }
    return ERROR_ACCESS_DENIED;
}

enum class Direction { reading, writing };

// The body of ReadFile and WriteFile: checks the call, then moves bytes with
// `move(fd, done, left)` until count are done, the file ends (reading) or a
// call fails. *transferred tells how many moved, on failure too; a write that
// moves nothing means the disk is full.
// The file of a transfer call, or null (last error set) when the handle, the
// parameters or the access do not allow it.
DiskFile* transferFile(HANDLE handle, bool hasBuffer, DWORD count, OVERLAPPED* overlapped, Direction direction)
{
    DiskFile* file = diskFile(handle);
    if (file == nullptr)
        return nullptr;
    // Overlapped transfers are refused. A null buffer is accepted only with a count of 0, which
    // moves nothing and succeeds.
    if (overlapped != nullptr || (!hasBuffer && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(direction == Direction::reading ? file->mayRead() : file->mayWrite())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

template <class Move>
BOOL transfer(HANDLE handle, bool hasBuffer, DWORD count, DWORD* transferred, OVERLAPPED* overlapped,
              Direction direction, Move move)
{
    // Cleared before the checks, so a refused call reports 0 bytes too.
    if (transferred)
        *transferred = 0;
    DiskFile* file = transferFile(handle, hasBuffer, count, overlapped, direction);
    if (file == nullptr)
        return FALSE;
    DWORD done = 0;
    while (done < count) {
        // `move` may return fewer bytes than asked. For a count of 10, a first read of 6 leads to
        // move(fd, 6, 4); if that returns 0, the file has ended and the call succeeds with 6.
        const ssize_t moved = move(file->fd(), done, count - done);
        // A signal interrupted the call before it moved anything, so the same range is tried
        // again.
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved == 0 && direction == Direction::reading)
            break;
        if (moved <= 0) {
            if (transferred)
                *transferred = done;
            return failed(moved == 0 ? ERROR_DISK_FULL : errorFromErrno(errno));
        }
        done += static_cast<DWORD>(moved);
    }
    if (transferred)
        *transferred = done;
    return TRUE;
}

} // namespace

// Lends out the descriptor behind a file handle after checking that the handle was opened with the
// rights in `access`. The DiskFile still owns it, so the caller must not close it or use it after
// the handle is closed. Returns -1 with the last error set on failure.
int descriptorOf(HANDLE handle, DWORD access)
{
    DiskFile* file = diskFile(handle);
    if (file == nullptr)
        return -1;
    if (((access & GENERIC_READ) && !file->mayRead()) || ((access & GENERIC_WRITE) && !file->mayWrite())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return file->fd();
}

} // namespace platform::detail

using namespace platform::detail;

HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                  DWORD, HANDLE)
{
    // Win32 numbers TRUNCATE_EXISTING after OPEN_ALWAYS, so that disposition is refused here.
    if (creationDisposition < CREATE_NEW || creationDisposition > OPEN_ALWAYS)
        return fail(ERROR_INVALID_PARAMETER);
    WindowsPath path;
    if (const DWORD error = parseNamedPath(fileName, TrailingSeparator::refused, path))
        return fail(error);
    const std::string target = resolvePath(path);

    const DWORD access = desiredAccess & (GENERIC_READ | GENERIC_WRITE);
    UniqueFd fd;
    bool existed = false;
    if (const DWORD error = openDescriptor(target, access, creationDisposition, fd, existed))
        return fail(error);
    struct stat info;
    if (fstat(fd.get(), &info) != 0)
        return fail(errorFromErrno(errno));
    // Folders, FIFOs and devices can get through open, so the type is checked on the descriptor
    // itself, which cannot be swapped for another file as a path could.
    if (!S_ISREG(info.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    // O_NONBLOCK was needed for the open alone; the handle's later reads and writes use the
    // descriptor in blocking mode.
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    // Device and inode identify the file itself, so openings through different paths or hard links
    // are checked against each other.
    const FileKey key{info.st_dev, info.st_ino};
    uint64_t ticket = 0;
    // Must come before the truncation below: an opening that the share modes forbid must not empty
    // a file others are using. On refusal `fd` closes by itself.
    if (const DWORD error = ShareTable::instance().admit(key, access, shareMode, fd.get(), ticket))
        return fail(error);
    // From here the DiskFile holds both descriptor and admission, so deleting it on a failed
    // truncation gives up both.
    auto* file = new DiskFile(std::move(fd), key, access, ticket);
    const bool truncates = creationDisposition == CREATE_ALWAYS && existed;
    if (truncates)
        platform::crashPoint();
    if (truncates && ftruncate(file->fd(), 0) != 0) {
        const DWORD error = errorFromErrno(errno);
        delete file;
        return fail(error);
    }
    const bool reportsExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    // The last error is set on success as well, since it is how the caller learns whether the file
    // was there: CREATE_ALWAYS on an existing file gives ERROR_ALREADY_EXISTS, on a new one
    // ERROR_SUCCESS.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::toHandle(file);
}

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod)
{
    DiskFile* file = diskFile(handle);
    if (file == nullptr)
        return INVALID_SET_FILE_POINTER;
    // With a high part the two halves form one signed 64-bit distance: high -1 and low -10 give
    // -10, high 1 and low 0 give 4294967296. Without it the low part alone is signed. The casts to
    // uint32_t keep a negative low half from spreading its sign into the high half.
    const int64_t distance = distanceToMoveHigh
        ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32)
                               | static_cast<uint32_t>(distanceToMove))
        : distanceToMove;
    int64_t base = 0;
    if (moveMethod == FILE_CURRENT) {
        base = lseek(file->fd(), 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat info;
        base = fstat(file->fd(), &info) == 0 ? info.st_size : -1;
    } else if (moveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Covers a failed lseek or fstat above; errno still holds the reason.
    if (base < 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(base, distance, &target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // A caller without a high part could not be told a position beyond 32 bits, so the move is
    // refused before the file position changes.
    if (!distanceToMoveHigh && target > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(file->fd(), target, SEEK_SET) < 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    // The low half of a valid position may equal INVALID_SET_FILE_POINTER, so the caller needs a
    // cleared last error to tell success from failure. Position 5000000000 returns 705032704 with
    // a high part of 1.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, DWORD* transferred, OVERLAPPED* overlapped)
{
    auto* bytes = static_cast<char*>(buffer);
    return transfer(handle, buffer != nullptr, count, transferred, overlapped, Direction::reading,
                    [bytes](int fd, DWORD done, DWORD left) { return ::read(fd, bytes + done, left); });
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, DWORD* transferred, OVERLAPPED* overlapped)
{
    const auto* bytes = static_cast<const char*>(buffer);
    return transfer(handle, buffer != nullptr, count, transferred, overlapped, Direction::writing,
                    [bytes](int fd, DWORD done, DWORD left) {
                        platform::crashPoint();
                        return ::write(fd, bytes + done, left);
                    });
}

// Reads at `offset` through pread, which neither uses nor moves the handle's file position, unlike
// ReadFile.
bool platform::readAt(HANDLE handle, uint64_t offset, void* buffer, DWORD count, DWORD* transferred)
{
    auto* bytes = static_cast<char*>(buffer);
    // Subtracting `count` from the limit, rather than adding it to `offset`, avoids wrap-around
    // and ensures that offset + done fits off_t in each round.
    return offset <= uint64_t(std::numeric_limits<off_t>::max()) - count &&
           transfer(handle, buffer != nullptr, count, transferred, nullptr, Direction::reading,
                    [bytes, offset](int fd, DWORD done, DWORD left) {
                        return ::pread(fd, bytes + done, left, off_t(offset + done));
                    });
}

bool platform::writeAt(HANDLE handle, uint64_t offset, const void* buffer, DWORD count, DWORD* transferred)
{
    const auto* bytes = static_cast<const char*>(buffer);
    return offset <= uint64_t(std::numeric_limits<off_t>::max()) - count &&
           transfer(handle, buffer != nullptr, count, transferred, nullptr, Direction::writing,
                    [bytes, offset](int fd, DWORD done, DWORD left) {
                        platform::crashPoint();
                        return ::pwrite(fd, bytes + done, left, off_t(offset + done));
                    });
}

BOOL FlushFileBuffers(HANDLE handle)
{
    DiskFile* file = diskFile(handle);
    if (file == nullptr)
        return FALSE;
    // Flushing needs write access, so a handle opened only for reading is refused before fsync.
    if (!file->mayWrite())
        return failed(ERROR_ACCESS_DENIED);
    platform::crashPoint();
    if (fsync(file->fd()) != 0)
        return failed(errorFromErrno(errno));
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, DWORD* fileSizeHigh)
{
    DiskFile* file = diskFile(handle);
    struct stat info;
    if (file == nullptr)
        return INVALID_FILE_SIZE;
    if (fstat(file->fd(), &info) != 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    // As in SetFilePointer, a low half equal to the error value is told apart by the last error. A
    // size of 4294967295 is such a case.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

// A file on disk, opened by its Windows path through the platform's file
// calls: mode 1 reads and shares reading, mode 2 updates an existing file,
// mode 3 creates (or empties) one and mode 4 creates a new one: it fails,
// leaving the file as it is, when a file of that name exists already, so a
// writer takes a name only when nobody had it (one atomic exclusive create,
// no probe before it). Modes 2 to 4 hold the file exclusively.
//
// While the process-wide prefix (FSPrefix.h) is set, modes 1 and 2 first try
// the name with the prefix put before its file-name part. A closed file
// answers false to read, write and flush, so a forgotten open never passes
// for success. A disk file belongs to one thread at a time.
#pragma once

#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <platform/FileApi.h>
#include <platform/FileView.h>
#include <platform/WinTypes.h>

#include <cstddef>

#include <cstdint>

class RDiskFile : public IFile {
public:
    static constexpr uint16_t kModeRead = 1;
    static constexpr uint16_t kModeUpdate = 2;
    static constexpr uint16_t kModeCreate = 3;
    static constexpr uint16_t kModeCreateNew = 4;

    RDiskFile() = default;
    RDiskFile(RDiskFile const&) = delete;
    RDiskFile& operator=(RDiskFile const&) = delete;
    ~RDiskFile() override { close(); }

    // Closes what was open first. False for a mode other than 1 to 4, a
    // missing file, an existing one in mode 4 or a sharing conflict; the file
    // then stays closed and GetLastError() tells why (ERROR_FILE_EXISTS for
    // a name taken in mode 4).
    // `path` becomes `name` also when the prefixed file was opened.
    bool open(MCString const& name, unsigned short mode);
    // True when nothing was open, else whether the handle closed cleanly.
    bool close();
    // Writes the file's buffers to the disk; false when closed.
    bool flush();

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
    MString const& getPath() const { return path; }
    unsigned short getMode() const { return mode; }

    // Only a file read in mode 1 can be cloned: a new file opens `path` again
    // in mode 1 at this file's position. It is answered even when that open
    // failed (then closed); no reference is held on it.
    IFile* clone() override;
    bool goPos(int32_t offset, uint16_t origin) override;
    int32_t getPos() override;
    int32_t getLength() override;
    bool isEof() override;
    bool read(void* buffer, int32_t count) override;
    bool write(void const* buffer, int32_t count) override;

    // Positioned transfers of all `count` bytes at byte `offset`, else false;
    // the position stays where it is. The same access rules as read/write.
    bool readAt(uint32_t offset, void* buffer, int32_t count);
    bool writeAt(uint32_t offset, void const* buffer, int32_t count);
    // The bytes `offset` ... `offset + count` of the file through a
    // read-only mapping it keeps (platform/FileView.h), valid until the file
    // is closed or the next call; null when the file does not hold them all
    // or cannot be mapped.
    uint8_t const* view(uint32_t offset, uint32_t count);

private:
    // The handle of `name` opened with the parameters of `mode`, or
    // INVALID_HANDLE_VALUE.
    static HANDLE openHandle(char const* name, unsigned short mode);
    // Open in a mode that writes (2 to 4).
    bool mayWrite() const;

    MString path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    unsigned short mode = 0;
    platform::FileView mapping;
    // How much of the mapping the file was last seen to hold.
    uint32_t viewed = 0;
};

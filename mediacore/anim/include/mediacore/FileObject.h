// A background read of one byte range of a file: open starts fetching the
// range through the fetch scheduler, wanted in a window of ticks; the idle
// thread polls getFileInRAMFlag and then copies the bytes (read) or borrows
// them (getMemPtr). close stops a fetch that has not run yet; one that is
// running finishes and its bytes are dropped. Every call but the fetch
// itself belongs to the idle thread; the fetch runs on the scheduler's
// worker (or inline, by the scheduler's mode), and the two meet only under
// the object's lock and in the atomic in-memory flag.
#pragma once

#include <mediacore/FetchScheduler.h>

#include <corelib/IFile.h>
#include <corelib/Job.h>
#include <corelib/RBasic.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The fetched bytes, lent by getMemPtr for as long as the holder keeps them.
class FileMemory : public RBasic {
public:
    // Left uninitialised: the fetch overwrites every byte.
    explicit FileMemory(size_t size) : bytes(new unsigned char[size]), count(size) {}

    unsigned char* data() { return bytes.get(); }
    uint32_t size() const { return static_cast<uint32_t>(count); }

private:
    std::unique_ptr<unsigned char[]> bytes;
    size_t count;
};

class FileObject : public RBasic {
public:
    FileObject();
    ~FileObject() override;

    // Starts fetching `length` bytes at `offset`, wanted from tick `from`
    // until tick `until`. The last two arguments are kept and unused. False
    // for a second open, no file, or a range outside the file.
    bool open(PRBasic<IFile> file, int32_t offset, int32_t length, int32_t from, int32_t until, int32_t reserved,
              int32_t reservedSize);
    // Re-sorts a fetch that has not run yet by its new window.
    void changeTime(int32_t from, int32_t until);
    // All bytes are in memory.
    bool getFileInRAMFlag();
    // Copies `length` bytes from `offset` of the range; 0 on success, with
    // the count in `got`.
    int32_t read(char* buffer, int32_t offset, int32_t length, uint32_t* got);
    // Lends the bytes; 0 on success.
    int32_t getMemPtr(PRBasic<FileMemory>& holder, uint32_t* size);
    void close();
    void Release() { release(); }

    // The wanted window as last set.
    int32_t getFrom() const { return from; }
    int32_t getUntil() const { return until; }

private:
    void fetch(Job* job, int32_t user);

    PRBasic<FetchScheduler> scheduler;
    PRBasic<IFile> file;
    // The scheduler's clone of the file, read only by the fetch.
    IFile* clone = nullptr;
    PRBasic<Job> job;
    int32_t offset = 0;
    int32_t length = 0;
    int32_t from = 0;
    int32_t until = 0;

    std::mutex lock;
    bool closed = false;
    PRBasic<FileMemory> memory;
    std::atomic<bool> inRAM{false};
};

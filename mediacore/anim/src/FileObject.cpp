/*
 * Loads one range of a file into memory and serves reads from there once it has arrived. open
 * takes a shared clone from the scheduler and either fetches at once, leaves the fetch out, or
 * submits a job. fetch publishes the bytes through `memory` and then `inRAM`, and readers check
 * the flag before they take the lock. close withdraws the job and drops the bytes, but the clone
 * is kept until the destructor.
 */
#include <mediacore/FileObject.h>

#include <cstring>

FileObject::FileObject() : scheduler(globalFetchScheduler.get()) {}

FileObject::~FileObject()
{
    // `clone` is set only when acquireClone succeeded, so each successful acquire is matched by
    // one release, under the same source file as key.
    if (clone)
        scheduler->releaseClone(file);
}

bool FileObject::open(PRBasic<IFile> source, int32_t start, int32_t size, int32_t wantedFrom, int32_t wantedUntil,
                      int32_t, int32_t)
{
    // `file` stays set after close, so an object can be opened only once. The end of the range is
    // summed in 64 bits, as start plus size may exceed 32.
    if (file || !source || start < 0 || size < 0 || int64_t{start} + size > source->getLength())
        return false;
    clone = scheduler->acquireClone(source);
    if (!clone)
        return false;
    file = source;
    offset = start;
    length = size;
    from = wantedFrom;
    until = wantedUntil;
    scheduler->record(FetchRecord::kOpen, offset, length, from, until);
    switch (scheduler->getMode()) {
    case FetchScheduler::Mode::kInline:
        // The result is true even if the read fails; the caller learns of that from
        // getFileInRAMFlag staying false.
        fetch(nullptr, 0);
        return true;
    case FetchScheduler::Mode::kNever:
        return true;
    case FetchScheduler::Mode::kThreaded:
    case FetchScheduler::Mode::kManual:
        break;
    }
    job = new Job;
    job->bind(this, &FileObject::fetch, 0);
    scheduler->submit(job);
    // A job is filed with the default priority; it is re-sorted at once.
    job->setPrio(scheduler->priorityOf(from));
    return true;
}

void FileObject::changeTime(int32_t wantedFrom, int32_t wantedUntil)
{
    from = wantedFrom;
    until = wantedUntil;
    scheduler->record(FetchRecord::kChangeTime, offset, length, from, until);
    // New times only re-sort a job; the range being fetched stays as open set it.
    if (job)
        job->setPrio(scheduler->priorityOf(from));
}

bool FileObject::getFileInRAMFlag()
{
    // The poll may run a due manual fetch on this very thread, so the flag is read again
    // afterwards.
    if (!inRAM.load(std::memory_order_acquire))
        scheduler->poll();
    return inRAM.load(std::memory_order_acquire);
}

int32_t FileObject::read(char* buffer, int32_t at, int32_t count, uint32_t* got)
{
    if (got)
        *got = 0;
    if (!getFileInRAMFlag() || !buffer || at < 0 || count < 0)
        return -1;
    std::lock_guard<std::mutex> guard(lock);
    // Tested again under the lock, because close may have dropped the bytes since the flag was
    // read.
    if (!memory || int64_t{at} + count > memory->size())
        return -1;
    std::memcpy(buffer, memory->data() + at, static_cast<size_t>(count));
    if (got)
        *got = static_cast<uint32_t>(count);
    return 0;
}

int32_t FileObject::getMemPtr(PRBasic<FileMemory>& holder, uint32_t* size)
{
    holder = nullptr;
    if (size)
        *size = 0;
    if (!getFileInRAMFlag())
        return -1;
    std::lock_guard<std::mutex> guard(lock);
    if (!memory)
        return -1;
    // The caller's own reference keeps the bytes alive even if close drops ours right afterwards.
    holder = memory;
    if (size)
        *size = memory->size();
    return 0;
}

void FileObject::close()
{
    if (!file)
        return;
    scheduler->record(FetchRecord::kClose, offset, length, from, until);
    // Taking the job out of its list under the list's lock decides the race
    // with the worker: either the job never runs, or it runs and sees
    // `closed`. Dropping our reference then ends the job's hold on us.
    if (job) {
        if (JobList* list = job->getList())
            list->removeJob(job);
        job = nullptr;
    }
    std::lock_guard<std::mutex> guard(lock);
    closed = true;
    memory = nullptr;
    inRAM.store(false, std::memory_order_release);
}

void FileObject::fetch(Job*, int32_t)
{
    PRBasic<FileMemory> bytes = new FileMemory(static_cast<size_t>(length));
    // Reading happens before the lock is taken, so readers and close do not wait for the disk. An
    // empty range succeeds without a read.
    const bool ok = clone->goPos(offset, IFile::kFromStart) && (length == 0 || clone->read(bytes->data(), length));
    std::lock_guard<std::mutex> guard(lock);
    if (!ok || closed)
        return;
    memory = bytes;
    // Set after `memory`, with release order matching the acquire in getFileInRAMFlag: whoever
    // sees true also sees the bytes.
    inRAM.store(true, std::memory_order_release);
}

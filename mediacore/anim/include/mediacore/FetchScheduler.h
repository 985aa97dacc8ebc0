// Runs the background range reads of FileObject. Each fetch is a Job: in
// the threaded mode (the default) on one process-wide JobThread of below
// normal priority, made on the first threaded fetch; inline inside open;
// manual when a test runs the queued fetches or once the clock reaches a set
// time; never not at all. A job's priority is the negated wrap-around
// difference between its wanted start tick and the tick at which the
// scheduler was made, so the earliest wanted fetch runs first. The worker
// reads through one clone of each open file, made on the caller's thread at
// the first fetch and released with the last file object of that file.
//
// The mode, the manual controls and the recording belong to the idle
// thread; the clone table is locked, since the last file object of a file
// may go away on the worker.
#pragma once

#include <corelib/Job.h>
#include <corelib/JobThread.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>

#include <platform/WinTypes.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class IFile;

// One call on a file object, as the recording keeps it.
struct FetchRecord {
    enum Kind { kOpen, kChangeTime, kClose };
    Kind kind;
    int32_t offset;
    int32_t length;
    int32_t from;
    int32_t until;
};

class FetchScheduler : public RBasic {
public:
    enum class Mode { kThreaded, kInline, kManual, kNever };

    FetchScheduler();
    ~FetchScheduler() override;

    void setMode(Mode value) { mode = value; }
    Mode getMode() const { return mode; }

    // Manual mode: runs the queued fetches, earliest wanted first; the
    // number run.
    int32_t runPending();
    // Manual mode: queued fetches run at the first poll once the clock has
    // reached `tick`.
    void runAt(DWORD tick);

    void setRecording(bool on) { recording = on; }
    const std::vector<FetchRecord>& getRecords() const { return records; }
    void clearRecords() { records.clear(); }

    // The file objects' side.
    int32_t priorityOf(int32_t from) const;
    // Queues the job of a threaded or manual fetch.
    void submit(Job* job);
    // Polled by the file objects: runs the due manual fetches.
    void poll();
    void record(FetchRecord::Kind kind, int32_t offset, int32_t length, int32_t from, int32_t until);
    // The clone of `file` for the worker, or null when it cannot be cloned.
    IFile* acquireClone(IFile* file);
    void releaseClone(IFile* file);

private:
    struct CloneEntry {
        PRBasic<IFile> clone;
        int32_t users = 0;
    };

    Mode mode = Mode::kThreaded;
    DWORD startTick;
    bool recording = false;
    std::vector<FetchRecord> records;
    bool due = false;
    DWORD dueTick = 0;
    PRBasic<JobThread> thread;
    StRBasic<JobList> manualJobs;
    std::mutex cloneLock;
    std::map<IFile*, CloneEntry> clones;
};

class Singleton_FetchScheduler : public Singleton<FetchScheduler, Singleton_FetchScheduler> {};
extern Singleton_FetchScheduler globalFetchScheduler;

/*
 * Decides where and when file fetches run: on a worker thread, or from a manual list that
 * runPending empties. Start times become job priorities relative to the tick at which the
 * scheduler was made. It also keeps one counted clone per source file, shared by the file objects
 * reading from it.
 */
#include <mediacore/FetchScheduler.h>

#include <corelib/IFile.h>

#include <platform/Clock.h>
#include <platform/Thread.h>

Singleton_FetchScheduler globalFetchScheduler;

FetchScheduler::FetchScheduler() : startTick(GetTickCount()) {}

FetchScheduler::~FetchScheduler()
{
    // File objects hold the scheduler, so no fetch is queued or running now.
    if (thread)
        thread->shutDown();
}

int32_t FetchScheduler::priorityOf(int32_t from) const
{
    // Negated in unsigned arithmetic: the difference may be the smallest
    // 32-bit value.
    const uint32_t since = static_cast<uint32_t>(from) - startTick;
    // Earlier times give larger values: with startTick 1000, a fetch wanted at 1200 gets -200 and
    // one wanted at 1500 gets -500.
    return static_cast<int32_t>(0u - since);
}

void FetchScheduler::submit(Job* job)
{
    if (mode == Mode::kManual) {
        manualJobs.addJob(job);
        return;
    }
    if (!thread)
        thread = new JobThread(THREAD_PRIORITY_BELOW_NORMAL);
    thread->addJob(job);
}

int32_t FetchScheduler::runPending()
{
    // Cleared before the jobs run, so a runAt made by one of them stays in force.
    due = false;
    int32_t count = 0;
    while (PRBasic<Job> job = manualJobs.getFirst()) {
        job->run();
        ++count;
    }
    return count;
}

void FetchScheduler::runAt(DWORD tick)
{
    due = true;
    dueTick = tick;
}

void FetchScheduler::poll()
{
    // The signed difference survives the wrap of the tick counter: due at 0xFFFFFFF0 and now 0x10
    // gives 32, so it is due.
    if (due && static_cast<int32_t>(GetTickCount() - dueTick) >= 0)
        runPending();
}

void FetchScheduler::record(FetchRecord::Kind kind, int32_t offset, int32_t length, int32_t from, int32_t until)
{
    if (recording)
        records.push_back({kind, offset, length, from, until});
}

IFile* FetchScheduler::acquireClone(IFile* file)
{
    std::lock_guard<std::mutex> guard(cloneLock);
    CloneEntry& entry = clones[file];
    if (!entry.clone)
        entry.clone = file->clone();
    // The lookup above has already made an entry; without a clone it must go again, or it would
    // stay with no users.
    if (!entry.clone) {
        clones.erase(file);
        return nullptr;
    }
    ++entry.users;
    return entry.clone;
}

void FetchScheduler::releaseClone(IFile* file)
{
    // Declared outside the locked block so that this reference is dropped only after cloneLock is
    // released.
    PRBasic<IFile> last;
    {
        std::lock_guard<std::mutex> guard(cloneLock);
        auto it = clones.find(file);
        if (it == clones.end() || --it->second.users > 0)
            return;
        last = it->second.clone;
        clones.erase(it);
    }
}

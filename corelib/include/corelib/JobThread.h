// The job worker: one thread that serves its job lists in turn, one job from
// each, the highest priority of a list first. Finished-job notifications of
// its lists are passed on to the thread's own producer when they are
// delivered (on the thread that drains the posted queue). The thread's lock
// guards the lists array and the index of the next list; where both are
// taken, the thread's lock comes first.
#pragma once

#include <corelib/Job.h>
#include <corelib/Link.h>

#include <platform/Thread.h>
#include <platform/WinTypes.h>

#include <atomic>

class JobThread : public RBasic, public Linkable {
public:
    // Starts the worker at once; it holds a reference on this object until
    // shutDown (or a signalled quit) ends it.
    explicit JobThread(int priority);
    ~JobThread() override;

    void addJob(Job* job);
    bool removeJob(Job* job);
    bool hasJobs();

    void addList(JobList* list);
    // Drops every queued job of the list and stops serving it.
    void removeList(JobList* list);

    // Ends the worker and lets go of every list.
    void shutDown();
    // Stops accepting jobs and drops the queued ones; restart() accepts again.
    void breakDown();
    void restart() { m_accepting.store(true); }
    bool isAccepting() const { return m_accepting.load(); }

    CBProducer& getProducer() { return m_producer; }
    JobList* getDefaultList() { return &m_defaultList; }

private:
    friend class Job;
    friend class JobList;

    void workProc();
    // Sets the work event under the thread's lock, so that the worker's
    // check-and-reset cannot swallow it.
    void signalWork();
    bool anyListHasJobs();
    bool cbList(int32_t& result, uint32_t message, RBasic* param, void* user);

    CBProducer m_producer;
    ZnLockedClass m_lock;
    ZnArray<JobList> m_lists;
    int32_t m_next = 0;
    HANDLE m_work = nullptr;
    HANDLE m_quit = nullptr;
    StRBasic<JobList> m_defaultList;
    std::atomic<bool> m_accepting{true};
};

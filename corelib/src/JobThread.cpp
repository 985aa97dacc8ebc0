#include <corelib/Int_createThreadStruct.h>
#include <corelib/JobThread.h>

#include <platform/Event.h>

#include <mutex>
#include <vector>

JobThread::JobThread(int priority)
{
    m_work = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_quit = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    addList(&m_defaultList);
    m_next = 0;
    // The thread body takes its reference while this object still has count
    // 0; the extra reference keeps a failed start from deleting it here.
    addRef();
    (new MemberThreadStruct<JobThread>(this, &JobThread::workProc))->beginThread(priority);
    setRefCount(refCount() - 1);
}

JobThread::~JobThread()
{
    SetEvent(m_quit);
    for (int32_t i = 0; i < m_lists.getSize(); ++i)
        m_lists.getElemAt(i)->setThread(nullptr);
    m_lists.clearAll();
    CloseHandle(m_work);
    CloseHandle(m_quit);
}

void JobThread::addJob(Job* job)
{
    m_defaultList.addJob(job);
    signalWork();
}

bool JobThread::removeJob(Job* job)
{
    return m_defaultList.removeJob(job);
}

bool JobThread::anyListHasJobs()
{
    for (int32_t i = 0; i < m_lists.getSize(); ++i)
        if (m_lists.getElemAt(i)->hasJobs())
            return true;
    return false;
}

bool JobThread::hasJobs()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    return anyListHasJobs();
}

void JobThread::signalWork()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    SetEvent(m_work);
}

void JobThread::addList(JobList* list)
{
    if (!list || !isAccepting())
        return;
    std::lock_guard<ZnLockedClass> guard(m_lock);
    list->setThread(this);
    list->getProducer().addCallback(RMemberCallback<JobThread>::create(this, &JobThread::cbList, 0, nullptr, 10, 0, -1));
    m_lists.addTail(list);
}

void JobThread::removeList(JobList* list)
{
    if (!list)
        return;
    PRBasic<JobList> hold(list);
    std::vector<PRBasic<Job>> jobs;
    {
        std::lock_guard<ZnLockedClass> guard(list->m_lock);
        if (list->m_thread != this)
            return;
        // All jobs are taken out first, then stopped: stopping one removes
        // it from the array that a walk by index would be reading.
        while (PRBasic<Job> job = list->getFirst())
            jobs.push_back(job);
        for (PRBasic<Job>& job : jobs)
            job->stop();
        list->m_thread = nullptr;
    }
    std::lock_guard<ZnLockedClass> guard(m_lock);
    m_lists.removeElem(list);
}

void JobThread::shutDown()
{
    // The worker may drop the last reference as soon as it sees quit.
    PRBasic<JobThread> self(this);
    SetEvent(m_quit);
    std::vector<PRBasic<JobList>> lists;
    {
        std::lock_guard<ZnLockedClass> guard(m_lock);
        for (int32_t i = 0; i < m_lists.getSize(); ++i)
            lists.emplace_back(m_lists.getElemAt(i));
    }
    for (PRBasic<JobList>& list : lists)
        removeList(list);
}

void JobThread::breakDown()
{
    if (!m_accepting.exchange(false))
        return;
    std::lock_guard<ZnLockedClass> guard(m_lock);
    for (int32_t i = 0; i < m_lists.getSize(); ++i) {
        JobList* list = m_lists.getElemAt(i);
        while (PRBasic<Job> job = list->getFirst())
            job->stop();
    }
}

void JobThread::workProc()
{
    const HANDLE events[2] = {m_quit, m_work};
    for (;;) {
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return;
        PRBasic<JobList> list;
        PRBasic<Job> job;
        {
            std::lock_guard<ZnLockedClass> guard(m_lock);
            if (m_next >= m_lists.getSize())
                m_next = 0;
            if (m_lists.getSize() > 0) {
                list = m_lists.getElemAt(m_next);
                job = list->takeToRun();
                ++m_next;
            }
        }
        if (job)
            job->run();
        job = nullptr;
        list = nullptr;
        // Checked and reset under the lock that signalWork takes: a job added
        // after the check sets the event after the reset.
        std::lock_guard<ZnLockedClass> guard(m_lock);
        if (!isAccepting() || !anyListHasJobs())
            ResetEvent(m_work);
    }
}

bool JobThread::cbList(int32_t& result, uint32_t message, RBasic* param, void*)
{
    if (message != kMsgJobFinished)
        return false;
    auto* notify = dynamic_cast<JobNotify*>(param);
    auto* list = notify ? dynamic_cast<JobList*>(notify->getSender()) : nullptr;
    if (!list || list->getThread() != this)
        return false;
    return m_producer.sendCallback(result, message, param);
}

#include <corelib/Job.h>
#include <corelib/JobThread.h>

#include <mutex>

Job::~Job()
{
    deinit();
    m_list = nullptr;
}

void Job::deinit()
{
    m_object = nullptr;
    m_rawObject = nullptr;
}

bool Job::isStoppable() const
{
    // Queued jobs (created or waiting) and finished ones; never a running one.
    const unsigned char status = m_status.load();
    return status == kCreated || status == kWaiting || status == kFinished;
}

void Job::start(JobList* list)
{
    if (!list)
        return;
    std::lock_guard<ZnLockedClass> guard(list->m_lock);
    const unsigned char status = m_status.load();
    if (status == kCreated || status == kWaiting)
        m_list = list;
}

void Job::stop()
{
    PRBasic<JobList> list(m_list);
    if (!list)
        return;
    std::lock_guard<ZnLockedClass> guard(list->m_lock);
    if (isStoppable()) {
        deinit();
        list->removeJob(this); // may delete this job
    }
}

void Job::setPrio(int32_t prio)
{
    PRBasic<JobList> list(m_list);
    if (!list || m_status.load() == kRunning)
        return;
    JobThread* wake = nullptr;
    {
        std::lock_guard<ZnLockedClass> guard(list->m_lock);
        m_prio = prio;
        wake = list->refileJob(this);
    }
    if (wake)
        wake->signalWork();
}

void Job::run()
{
    m_status.store(kRunning);
    RBasic* object = m_object ? static_cast<RBasic*>(m_object) : m_rawObject;
    if (m_invoke && object)
        m_invoke(object, m_function, m_adjustment, this, m_user);
    PRBasic<JobList> list(m_list);
    // The notification holds the object before the job lets it go. A stop()
    // on another thread may act as soon as the status reads finished, and it
    // lets the object go under the list's lock: so does this.
    PRBasic<JobNotify> notify(list ? new JobNotify(list, object, this, m_user) : nullptr);
    {
        std::unique_lock<ZnLockedClass> guard;
        if (list)
            guard = std::unique_lock<ZnLockedClass>(list->m_lock);
        m_status.store(kFinished);
        deinit();
    }
    if (list)
        list->getProducer().postCallback(kMsgJobFinished, notify);
}

JobList::~JobList()
{
    m_thread = nullptr;
    m_jobs.clearAll();
}

void JobList::setThread(JobThread* thread)
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    m_thread = thread;
}

JobThread* JobList::getThread()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    return m_thread;
}

bool JobList::fileJob(Job* job)
{
    // The accepting check sits under the lock, so a breakDown that has
    // drained this list cannot be followed by a job slipping in.
    std::lock_guard<ZnLockedClass> guard(m_lock);
    if (m_thread && !m_thread->isAccepting())
        return false;
    const int32_t count = m_jobs.getSize();
    int32_t index = 0;
    while (index < count && m_jobs.getElemAt(index)->getPrio() >= job->getPrio())
        ++index;
    m_jobs.insertElemAt(job, index);
    job->start(this);
    return true;
}

JobThread* JobList::refileJob(Job* job)
{
    PRBasic<Job> hold(job);
    std::lock_guard<ZnLockedClass> guard(m_lock);
    if (removeJob(job) && fileJob(job))
        return m_thread;
    return nullptr;
}

void JobList::addJob(Job* job)
{
    // A refused job that nobody holds is deleted rather than lost.
    PRBasic<Job> hold(job);
    if (!job || !fileJob(job))
        return;
    // The worker is woken after the list's lock is left: the worker takes
    // the thread's lock before a list's.
    if (JobThread* thread = getThread())
        thread->signalWork();
}

bool JobList::removeJob(Job* job)
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    return m_jobs.removeElem(job);
}

void JobList::updateJob(Job* job)
{
    if (JobThread* thread = refileJob(job))
        thread->signalWork();
}

PRBasic<Job> JobList::getFirst()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    PRBasic<Job> first(m_jobs.getElemAt(0));
    if (first)
        m_jobs.removeElemAt(0);
    return first;
}

PRBasic<Job> JobList::takeToRun()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    PRBasic<Job> first(m_jobs.getElemAt(0));
    if (first) {
        m_jobs.removeElemAt(0);
        first->setStatus(Job::kRunning);
    }
    return first;
}

bool JobList::hasJobs()
{
    std::lock_guard<ZnLockedClass> guard(m_lock);
    return !m_jobs.isEmpty();
}

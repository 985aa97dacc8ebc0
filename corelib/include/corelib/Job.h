// Jobs for the worker thread. A Job binds a member function of an object;
// JobLists keep jobs sorted by descending priority, and a JobThread runs them
// on its worker thread. Each finished job is announced with a JobNotify,
// posted as kMsgJobFinished on its list's producer, so it reaches the thread
// that drains the posted queue. A list's lock guards its array and its jobs'
// list and status checks.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/MString.h>
#include <corelib/ZnArray.h>
#include <corelib/ZnLockedClass.h>

#include <atomic>
#include <cstring>

class JobList;
class JobThread;

constexpr uint32_t kMsgJobFinished = 0x40105400;

class Job : public RBasic {
public:
    static constexpr unsigned char kCreated = 100;
    static constexpr unsigned char kWaiting = 101; // accepted wherever kCreated is
    static constexpr unsigned char kRunning = 102;
    static constexpr unsigned char kFinished = 103;

    Job() = default;
    ~Job() override;

    // Binds `function`, called as (object + adjustment)->function(job, user).
    // With `holdObject` the job holds the object by reference until it has
    // run; otherwise it keeps a plain pointer.
    template <class T>
    void bind(T* object, void (T::*function)(Job* job, int32_t user), int32_t user, bool holdObject = true,
              int32_t adjustment = 0)
    {
        static_assert(sizeof(function) <= sizeof(m_function), "member pointer does not fit");
        deinit();
        if (holdObject)
            m_object = object;
        else
            m_rawObject = object;
        std::memcpy(m_function, &function, sizeof(function));
        m_invoke = &invokeMember<T>;
        m_adjustment = adjustment;
        m_user = user;
    }

    // Lets go of the object.
    void deinit();
    // Called by JobList::addJob: remembers the list of a job not yet run.
    void start(JobList* list);
    // Drops a job that is not running: the object is let go and the job
    // leaves its list (which may delete it).
    void stop();
    // Re-sorts the job in its list; no effect on a job without a list or
    // one that is running.
    void setPrio(int32_t prio);
    int32_t getPrio() const { return m_prio; }
    unsigned char getStatus() const { return m_status.load(); }
    void setStatus(unsigned char status) { m_status.store(status); }
    int32_t getUser() const { return m_user; }
    JobList* getList() const { return m_list; }

    // Runs the bound function on the calling thread, then announces the job.
    void run();

private:
    using Invoker = void (*)(RBasic* object, const void* function, int32_t adjustment, Job* job, int32_t user);

    template <class T>
    static void invokeMember(RBasic* object, const void* function, int32_t adjustment, Job* job, int32_t user)
    {
        void (T::*member)(Job*, int32_t);
        std::memcpy(&member, function, sizeof(member));
        T* target = reinterpret_cast<T*>(reinterpret_cast<char*>(static_cast<T*>(object)) + adjustment);
        (target->*member)(job, user);
    }

    bool isStoppable() const;

    std::atomic<unsigned char> m_status{kCreated};
    int32_t m_prio = 2;
    int32_t m_user = 0;
    PRBasic<RBasic> m_object;
    RBasic* m_rawObject = nullptr;
    alignas(void*) unsigned char m_function[sizeof(void (Job::*)())] = {};
    Invoker m_invoke = nullptr;
    int32_t m_adjustment = 0;
    JobList* m_list = nullptr;
};

// The parameter of kMsgJobFinished. Its two texts stay empty.
class JobNotify : public RBasic {
public:
    JobNotify(RBasic* sender, RBasic* object, Job* job, int32_t user)
        : m_sender(sender), m_object(object), m_job(job), m_user(user) {}

    RBasic* getSender() const { return m_sender; }
    RBasic* getObject() const { return m_object; }
    Job* getJob() const { return m_job; }
    int32_t getUser() const { return m_user; }
    const MString& getText1() const { return m_text1; }
    const MString& getText2() const { return m_text2; }

private:
    RBasic* m_sender;
    PRBasic<RBasic> m_object;
    PRBasic<Job> m_job;
    int32_t m_user;
    MString m_text1;
    MString m_text2;
};

class JobList : public RBasic {
public:
    JobList() = default;
    ~JobList() override;

    void setThread(JobThread* thread);
    JobThread* getThread();

    // Files the job before the first one of lower priority (equal priorities
    // keep their order of arrival) and wakes the worker. Refused while the
    // list's thread does not accept jobs; a refused job that nobody holds is
    // deleted.
    void addJob(Job* job);
    bool removeJob(Job* job);
    void updateJob(Job* job);
    // Takes the first job out of the list; empty when there is none.
    PRBasic<Job> getFirst();
    bool hasJobs();

    CBProducer& getProducer() { return m_producer; }

private:
    friend class Job;
    friend class JobThread;

    // Takes the first job out for the worker to run. It reads as running
    // before the lock is left, so no stop() lets its object go meanwhile.
    PRBasic<Job> takeToRun();
    // Inserts by priority under the lock; false when refused.
    bool fileJob(Job* job);
    // Removes and files the job again; the thread to wake, or null.
    JobThread* refileJob(Job* job);

    CBProducer m_producer;
    ZnLockedClass m_lock;
    JobThread* m_thread = nullptr;
    ZnArray<Job> m_jobs;
};

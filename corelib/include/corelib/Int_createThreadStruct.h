// How the engine starts threads: an object with a virtual run() is started as
// a worker thread, which calls run() and then deletes the object. The
// typed form MemberThreadStruct<T> runs a member function of an object that
// it holds by reference until the thread body is deleted.
#pragma once

#include <corelib/RBasic.h>

#include <platform/Thread.h>

class Int_createThreadStruct {
public:
    virtual ~Int_createThreadStruct() = default;
    virtual void run() = 0;

    // Starts the thread (default stack, at once, normal or the given
    // priority). The thread owns the object from then on. When no thread can
    // be started the object is deleted at once and false is answered.
    bool beginThread() { return beginThread(THREAD_PRIORITY_NORMAL); }
    bool beginThread(int priority);

    // The thread procedure: run(), then delete.
    static UINT thread(void* param);
};

template <class T>
class MemberThreadStruct : public Int_createThreadStruct {
public:
    using Member = void (T::*)();

    MemberThreadStruct(T* object, Member member, int32_t adjustment = 0)
        : m_object(object), m_member(member), m_adjustment(adjustment) {}

    void run() override
    {
        T* target = reinterpret_cast<T*>(reinterpret_cast<char*>(static_cast<T*>(m_object)) + m_adjustment);
        (target->*m_member)();
    }

private:
    PRBasic<T> m_object;
    Member m_member;
    int32_t m_adjustment;
};

// Callbacks: links between a producer's callback list and the callback's
// owner, called for the events the producer sends or posts. A callback whose
// enabled word is 0 is skipped; flag bit 0 asks to be called even after an
// earlier callback handled the event; smaller priorities are called first.
// RMemberCallback<T> binds one to a member function of an object. Callbacks
// belong to the thread that owns their producer.
#pragma once

#include <corelib/Link.h>

#include <type_traits>

class CBList;

class RCallback : public Link {
public:
    static constexpr int32_t kCallAfterHandled = 1;

    RCallback() = default;
    ~RCallback() override;

    virtual bool call(int32_t& result, uint32_t message, RBasic* param) = 0;

    // Takes the callback out of its producer's list (deleting it unless
    // somebody else holds it); nothing when it is in no list.
    void remove();

    int32_t getEnabled() const { return m_enabled; }
    void setEnabled(int32_t enabled) { m_enabled = enabled; }
    int32_t getFlags() const { return m_flags; }
    void setFlags(int32_t flags) { m_flags = flags; }
    int32_t getPriority() const { return m_priority; }
    Linkable* getOwner() const { return m_owner; }
    CBList* getList() const { return m_list; }
    void* getUser() const { return m_user; }

protected:
    void setup(Linkable* owner, void* user, int32_t priority, int32_t flags, int32_t enabled)
    {
        m_owner = owner;
        m_user = user;
        m_priority = priority;
        m_flags = flags;
        m_enabled = enabled;
    }

private:
    friend class CBList;

    int32_t m_enabled = -1;
    int32_t m_flags = 0;
    int32_t m_priority = 0;
    Linkable* m_owner = nullptr;
    CBList* m_list = nullptr;
    void* m_user = nullptr;
};

// The Linkable of an object: the object itself when it derives from
// Linkable, otherwise the one its getLinkable() names.
template <class T>
Linkable* linkableOf(T* object)
{
    if (!object)
        return nullptr;
    if constexpr (std::is_convertible_v<T*, Linkable*>)
        return object;
    else
        return object->getLinkable();
}

template <class T>
class RMemberCallback : public RCallback {
public:
    using Member = bool (T::*)(int32_t& result, uint32_t message, RBasic* param, void* user);

    // A new callback (count 0) for `object`'s `member`; the object pointer is
    // moved by `adjustment` bytes before the call. Hand it to
    // CBProducer::addCallback, which gives it its references; a callback
    // without an object is refused there.
    static RCallback* create(T* object, Member member, int32_t adjustment, void* user, int32_t priority,
                             int32_t flags, int32_t enabled)
    {
        auto* callback = new RMemberCallback();
        callback->setup(linkableOf(object), user, priority, flags, enabled);
        callback->m_object = object;
        callback->m_member = member;
        callback->m_adjustment = adjustment;
        return callback;
    }

    static RCallback* create(T* object, Member member, void* user = nullptr, int32_t priority = 0,
                             int32_t flags = 0, int32_t enabled = -1)
    {
        return create(object, member, 0, user, priority, flags, enabled);
    }

    bool call(int32_t& result, uint32_t message, RBasic* param) override
    {
        if (!m_object)
            return false;
        T* target = reinterpret_cast<T*>(reinterpret_cast<char*>(m_object) + m_adjustment);
        // Nothing of this callback is touched after the call: the member may
        // remove the callback and so delete it.
        return (target->*m_member)(result, message, param, getUser());
    }

private:
    RMemberCallback() = default;

    T* m_object = nullptr;
    Member m_member = nullptr;
    int32_t m_adjustment = 0;
};

// The common base of every engine object: a class number and a thread-safe
// reference count. PRBasic<T> holds one reference; StRBasic<T> is the form for
// static objects that a release must never delete.
//
// A new object has count 0; the release that finds the count at 1 or below
// marks it 0x40000000 and deletes the object, so a destructor that takes and
// drops references to its own object cannot delete it twice.
#pragma once

#include <platform/CObject.h>

#include <atomic>
#include <cstdint>

class ClassID {
public:
    virtual ~ClassID() = default;
    virtual int32_t getCID() const { return 1; }
};

class ClassIDObject : public CObject, public ClassID {
public:
    int32_t getCID() const override { return 2; }
};

class RBasic : public ClassIDObject {
public:
    RBasic() = default;
    // Copies are new objects: they never inherit the source's references.
    RBasic(const RBasic&) : ClassIDObject() {}
    RBasic& operator=(const RBasic&) { return *this; }
    ~RBasic() override = default;

    int32_t getCID() const override { return 3; }

    void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    void release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) {
            m_refCount.store(kDying, std::memory_order_relaxed);
            delete this;
        }
    }

    // Direct access to the count, used to hand an object out of a holder
    // without deleting it.
    int32_t refCount() const { return m_refCount.load(std::memory_order_relaxed); }
    void setRefCount(int32_t count) { m_refCount.store(count, std::memory_order_relaxed); }

    static constexpr int32_t kDying = 0x40000000;

private:
    std::atomic<int32_t> m_refCount{0};
};

template <class T>
class PRBasic {
public:
    PRBasic() = default;
    PRBasic(T* object) : m_object(object) { addRef(object); }
    PRBasic(const PRBasic& other) : m_object(other.m_object) { addRef(m_object); }
    ~PRBasic()
    {
        if (m_object)
            asBasic(m_object)->release();
        m_object = nullptr;
    }

    // The new reference is taken before the old one is dropped, so assigning
    // a holder its own object is safe.
    PRBasic& operator=(T* object)
    {
        addRef(object);
        T* old = m_object;
        m_object = object;
        if (old)
            asBasic(old)->release();
        return *this;
    }
    PRBasic& operator=(const PRBasic& other) { return *this = other.m_object; }

    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    operator T*() const { return m_object; }

    // Hands the held object out of the holder: empties the holder and lowers
    // the object's count by one when it is above 0, but never deletes it, so
    // a new object made and filled under a holder leaves with count 0 for the
    // caller to take into its own holder. Null for an empty holder.
    T* handOut()
    {
        T* object = m_object;
        m_object = nullptr;
        if (object) {
            RBasic* basic = asBasic(object);
            const int32_t count = basic->refCount();
            if (count > 0)
                basic->setRefCount(count - 1);
        }
        return object;
    }

    static void release(PRBasic& holder)
    {
        T* old = holder.m_object;
        holder.m_object = nullptr;
        if (old)
            asBasic(old)->release();
    }
    static T* addRef(T* object)
    {
        if (object)
            asBasic(object)->addRef();
        return object;
    }
    static int32_t getRefCount(RBasic* object) { return object->refCount(); }
    static void setRefCount(RBasic* object, int32_t count) { object->setRefCount(count); }

private:
    // The implicit conversion also finds RBasic when it is a virtual base.
    static RBasic* asBasic(T* object) { return object; }

    T* m_object = nullptr;
};

// A holder that creates its object (default-constructed) and holds its one
// reference, so the object goes when the holder does.
template <class T>
class PRBasicNew : public PRBasic<T> {
public:
    PRBasicNew() : PRBasic<T>(new T) {}
    PRBasicNew(const PRBasicNew&) = delete;
    PRBasicNew& operator=(const PRBasicNew&) = delete;
};

template <class T>
class StRBasic : public T {
public:
    StRBasic() { this->addRef(); }
};

// Diagnostics with a printf-style format; callers begin the text with the
// class and function in parentheses. They print only in builds configured
// with KULISSE_DIAGNOSTICS; nothing depends on them.
void DMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EMSG(const char* format, ...) __attribute__((format(printf, 1, 2)));

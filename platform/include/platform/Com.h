// The COM base of the DirectX-shaped interfaces: result codes, interface
// ids, the reference counted IUnknown and PCom<T>, the holder that takes a
// reference on what it holds and drops it when it lets go.
#pragma once

#include <platform/WinTypes.h>

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using REFIID = const IID&;

constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Interfaces keep their own count; the last Release deletes the object.
class IUnknown {
public:
    // Hands out another interface of the same object with a reference
    // taken, or answers E_NOINTERFACE; objects with one interface have none
    // to offer.
    virtual HRESULT QueryInterface(REFIID, void** object)
    {
        if (object != nullptr)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

template <class T>
class PCom {
public:
    PCom() = default;
    PCom(T* object) : m_object(object) { take(object); }
    PCom(const PCom& other) : m_object(other.m_object) { take(m_object); }
    ~PCom() { drop(m_object); }

    // The new reference is taken before the old one is dropped.
    PCom& operator=(T* object)
    {
        take(object);
        T* old = m_object;
        m_object = object;
        drop(old);
        return *this;
    }
    PCom& operator=(const PCom& other) { return *this = other.m_object; }

    // Takes over an interface handed out with its reference already counted
    // (as a Create call does), without adding one.
    void attach(T* object)
    {
        T* old = m_object;
        m_object = object;
        drop(old);
    }

    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }
    T* get() const { return m_object; }

private:
    static void take(T* object)
    {
        if (object)
            object->AddRef();
    }
    static void drop(T* object)
    {
        if (object)
            object->Release();
    }

    T* m_object = nullptr;
};

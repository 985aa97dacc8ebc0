// The reference count of a COM-shaped object of ours: made with one
// reference, deleted by its last Release. Counts may cross threads.
#pragma once

#include <platform/Com.h>

#include <atomic>

namespace platform::detail {

template <class Interface>
class ComCounted : public Interface {
public:
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_references{1};
};

} // namespace platform::detail

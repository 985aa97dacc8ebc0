// The set of blocked threads the wait hub wakes, guarded by the hub's lock.
//
// The first two are kept inside the object, which the hub places in its
// lock's cache line: with the few threads the engine has, adding, removing
// and walking them then touches no memory that the previous lock holder
// wrote besides that line. Any further ones go to a vector.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::detail {

struct Waiter;

class WaiterList {
public:
    void add(Waiter* waiter)
    {
        if (m_inlineCount < m_inline.size())
            m_inline[m_inlineCount++] = waiter;
        else
            m_more.push_back(waiter);
    }

    void remove(Waiter* waiter)
    {
        const auto inlineEnd = m_inline.begin() + m_inlineCount;
        const auto found = std::find(m_inline.begin(), inlineEnd, waiter);
        if (found == inlineEnd) {
            std::erase(m_more, waiter);
            return;
        }
        *found = m_inline[--m_inlineCount];
        if (!m_more.empty()) {
            m_inline[m_inlineCount++] = m_more.back();
            m_more.pop_back();
        }
    }

    size_t size() const { return m_inlineCount + m_more.size(); }

    template <class Visit>
    void forEach(Visit visit) const
    {
        for (uint32_t i = 0; i < m_inlineCount; ++i)
            visit(m_inline[i]);
        for (Waiter* waiter : m_more)
            visit(waiter);
    }

private:
    std::array<Waiter*, 2> m_inline{};
    uint32_t m_inlineCount = 0;
    std::vector<Waiter*> m_more;
};

} // namespace platform::detail

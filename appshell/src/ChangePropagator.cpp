/*
 * Collects what must be updated until updateDone: numbered flags, a queue of events, or one redraw
 * request that replaces both. A redraw request drops what was gathered so far and makes setFlag do
 * nothing until updateDone, while events added meanwhile are still queued. Flags are packed 32 to
 * a word, and the queue holds one reference to each waiting event.
 */
#include <appshell/ChangePropagator.h>

#include <algorithm>

namespace {

constexpr int32_t kFlagsPerWord = 32;
constexpr int32_t kFlagStep = 128;

constexpr uint32_t flagBit(int32_t n)
{
    // The highest bit comes first: flag 33 is 0x40000000 in word 1.
    return 0x80000000u >> (n % kFlagsPerWord);
}

} // namespace

void ChangePropagator::setChanged()
{
    if (!m_redraw)
        m_changed = true;
}

void ChangePropagator::requestRedraw()
{
    if (m_redraw)
        return;
    m_changed = true;
    // Set before the clearing, since releasing an event may run code that calls setFlag, which
    // must find the redraw pending.
    m_redraw = true;
    clearAllFlags();
    clearAllEvents();
}

void ChangePropagator::updateDone()
{
    m_redraw = false;
    m_changed = false;
    clearAllFlags();
    clearAllEvents();
}

void ChangePropagator::growFlags(int32_t n)
{
    if (n + 1 <= m_flagCount)
        return;
    m_flagCount = n + 1;
    auto capacity = static_cast<size_t>(m_flagWords.size()) * kFlagsPerWord;
    if (static_cast<size_t>(m_flagCount) > capacity) {
        // Rounds up to a multiple of 128 flags: n = 130 needs 131, so 256 flags or 8 words.
        int64_t flags = (int64_t{m_flagCount} + kFlagStep - 1) / kFlagStep * kFlagStep;
        m_flagWords.resize(static_cast<size_t>(flags / kFlagsPerWord), 0);
    }
}

void ChangePropagator::setFlag(int32_t n)
{
    if (m_redraw || n < 0)
        return;
    m_changed = true;
    growFlags(n);
    m_flagWords[static_cast<size_t>(n / kFlagsPerWord)] |= flagBit(n);
}

void ChangePropagator::clearFlag(int32_t n)
{
    if (n < 0)
        return;
    growFlags(n);
    m_flagWords[static_cast<size_t>(n / kFlagsPerWord)] &= ~flagBit(n);
}

bool ChangePropagator::testFlag(int32_t n) const
{
    if (n < 0 || n >= m_flagCount)
        return false;
    return (m_flagWords[static_cast<size_t>(n / kFlagsPerWord)] & flagBit(n)) != 0;
}

void ChangePropagator::clearAllFlags()
{
    std::fill(m_flagWords.begin(), m_flagWords.end(), 0u);
}

void ChangePropagator::addEvent(ChangeEvent* event)
{
    if (!event)
        return;
    event->addRef();
    m_events.push_back(event);
    m_changed = true;
}

ChangeEvent* ChangePropagator::retrieveEvent()
{
    if (m_eventStart == m_events.size())
        return nullptr;
    ChangeEvent* event = m_events[m_eventStart++];
    if (m_eventStart == m_events.size()) {
        m_events.clear();
        m_eventStart = 0;
    }
    // Drops the queue's reference without release, so an event nobody else holds survives with
    // count 0 for the caller to take over.
    event->setRefCount(event->refCount() - 1);
    return event;
}

void ChangePropagator::clearAllEvents()
{
    // Taken out first: a release may run code that queues again.
    std::vector<ChangeEvent*> waiting(m_events.begin() + static_cast<ptrdiff_t>(m_eventStart), m_events.end());
    m_events.clear();
    m_eventStart = 0;
    for (ChangeEvent* event : waiting)
        event->release();
}

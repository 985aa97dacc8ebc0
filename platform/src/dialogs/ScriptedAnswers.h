// The queue of scripted answers a headless dialog takes its answers from,
// and the last request it was asked. Thread-safe.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace platform::detail {

template <class Answer, class Request>
class ScriptedAnswers {
public:
    void push(Answer answer)
    {
        const std::lock_guard guard(m_lock);
        m_answers.push_back(std::move(answer));
    }
    void clear()
    {
        const std::lock_guard guard(m_lock);
        m_answers.clear();
    }
    // The oldest answer, taken from the queue; none is an answer of cancel.
    std::optional<Answer> take()
    {
        const std::lock_guard guard(m_lock);
        if (m_answers.empty())
            return std::nullopt;
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }
    void record(const Request& request)
    {
        const std::lock_guard guard(m_lock);
        m_last = request;
    }
    Request lastRequest()
    {
        const std::lock_guard guard(m_lock);
        return m_last;
    }

private:
    std::mutex m_lock;
    std::deque<Answer> m_answers;
    Request m_last;
};

} // namespace platform::detail

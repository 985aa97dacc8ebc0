// The thread that owns SDL: it initialises SDL's video, runs every SDL video
// and event call and waits for events. Other threads hand it work as
// functions, which it runs in order between events.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

class SdlThread {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // Starts the thread and waits until SDL's video runs there or failed.
    explicit SdlThread(EventHandler handler);
    ~SdlThread();
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    // False when SDL's video could not start or found no display: SDL's
    // screenless drivers count only when SDL_VIDEODRIVER names them.
    bool started() const { return m_started; }

    // Ends SDL and joins the thread (at process exit, so that SDL never runs
    // while static objects are destroyed). Work handed over later is dropped.
    void stop();

    // Runs `work` on the SDL thread, in the order of the calls; at once when
    // called there. False when the thread has stopped.
    bool post(std::function<void()> work);
    // The same, waiting until `work` has run.
    void run(const std::function<void()>& work);

    bool onThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // On the SDL thread: `work` runs there when the thread stops, before
    // SDL_Quit, the latest first (an audio device closes there).
    void atStop(std::function<void()> work) { m_atStop.push_back(std::move(work)); }

private:
    void main();
    void runPosted();

    EventHandler m_handler;
    Uint32 m_wakeEvent = 0;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_initialised = false;
    bool m_started = false;
    bool m_stopping = false;
    bool m_ended = false;
    std::deque<std::function<void()>> m_work;
    std::vector<std::function<void()>> m_atStop;  // SDL thread only
    std::thread m_thread;
};

} // namespace platform::detail

#include "SdlThread.h"

#include <cstring>

namespace platform::detail {

SdlThread::SdlThread(EventHandler handler) : m_handler(std::move(handler))
{
    m_thread = std::thread([this] { main(); });
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_initialised; });
    if (!m_started) {
        lock.unlock();
        m_thread.join();
    }
}

SdlThread::~SdlThread() { stop(); }

void SdlThread::stop()
{
    if (!m_thread.joinable() || onThread())
        return;
    post([this] { m_stopping = true; });
    m_thread.join();
    const std::lock_guard lock(m_mutex);
    m_ended = true;
    m_work.clear();
    m_ready.notify_all();
}

bool SdlThread::post(std::function<void()> work)
{
    if (onThread()) {
        work();
        return true;
    }
    {
        const std::lock_guard lock(m_mutex);
        if (m_ended)
            return false;
        m_work.push_back(std::move(work));
    }
    SDL_Event wake{};
    wake.type = m_wakeEvent;
    SDL_PushEvent(&wake);
    return true;
}

void SdlThread::run(const std::function<void()>& work)
{
    if (onThread()) {
        work();
        return;
    }
    bool done = false;
    const bool queued = post([&] {
        work();
        const std::lock_guard lock(m_mutex);
        done = true;
        m_ready.notify_all();
    });
    if (!queued)
        return;
    // Work the thread never reached before it stopped is not waited for.
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [&] { return done || m_ended; });
}

void SdlThread::runPosted()
{
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard lock(m_mutex);
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
    }
}

namespace {

// SDL falls back to drivers without a screen when no display is reachable;
// those count as no display unless SDL_VIDEODRIVER asks for them.
bool onDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    const bool screenless = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !screenless || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

} // namespace

void SdlThread::main()
{
    // The engine handles SIGINT and SIGTERM itself, and SDL_QUIT means nothing to it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool started = initialised && onDisplay();
    {
        const std::lock_guard lock(m_mutex);
        if (started)
            m_wakeEvent = SDL_RegisterEvents(1);
        m_started = started && m_wakeEvent != static_cast<Uint32>(-1);
        m_initialised = true;
    }
    m_ready.notify_one();
    if (!m_started) {
        // This thread is the process's only SDL user: SDL_Quit also frees the
        // hints and the thread's error text.
        SDL_Quit();
        return;
    }
    while (!m_stopping) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0)
            continue;
        if (event.type == m_wakeEvent)
            runPosted();
        else
            m_handler(event);
    }
    for (auto work = m_atStop.rbegin(); work != m_atStop.rend(); ++work)
        (*work)();
    SDL_Quit();
}

} // namespace platform::detail

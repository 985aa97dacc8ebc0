// The platform clock and events against the standard library doing the same.
#include <platform/Clock.h>
#include <platform/Event.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <semaphore>
#include <thread>

namespace {

// Three steps are timed: a clock read, a signal set and taken on one thread, and a round trip
// between two threads. The round-trip benchmarks start their partner thread before the timed loop
// and stop and join it afterwards, so thread creation stays out of the figures. They report wall
// time, since the timing thread sleeps while the partner works and its own CPU time would miss
// that share.
void ClockRead_KulisseGetTickCount(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTickCount());
}
BENCHMARK(ClockRead_KulisseGetTickCount);

void ClockRead_YardstickSteadyClock(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(ClockRead_YardstickSteadyClock);

// Set, then take, an auto-reset event on one thread.
void SetAndTake_Kulisse(benchmark::State& state)
{
    // Auto-reset and initially unsignalled: the successful wait below clears the event again, so
    // each iteration starts from the same state.
    const HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    for (auto _ : state) {
        SetEvent(event);
        benchmark::DoNotOptimize(WaitForSingleObject(event, 0));
    }
    CloseHandle(event);
}
BENCHMARK(SetAndTake_Kulisse);

void SetAndTake_YardstickSemaphore(benchmark::State& state)
{
    std::binary_semaphore semaphore(0);
    for (auto _ : state) {
        semaphore.release();
        benchmark::DoNotOptimize(semaphore.try_acquire());
    }
}
BENCHMARK(SetAndTake_YardstickSemaphore);

// A hand-over between two threads and back, through two auto-reset events.
void PingPong_Kulisse(benchmark::State& state)
{
    const HANDLE ping = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const HANDLE pong = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const HANDLE quit = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread partner([&] {
        // quit stands first because a wait for any handle reports the lowest signalled index.
        // WAIT_OBJECT_0 + 1 therefore means ping alone; quit or a failed wait ends the loop.
        const HANDLE handles[] = {quit, ping};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
            SetEvent(pong);
    });
    for (auto _ : state) {
        SetEvent(ping);
        WaitForSingleObject(pong, INFINITE);
    }
    SetEvent(quit);
    partner.join();
    CloseHandle(ping);
    CloseHandle(pong);
    CloseHandle(quit);
}
BENCHMARK(PingPong_Kulisse)->UseRealTime();

void PingPong_YardstickSemaphore(benchmark::State& state)
{
    std::binary_semaphore ping(0);
    std::binary_semaphore pong(0);
    bool quit = false;
    std::thread partner([&] {
        for (;;) {
            ping.acquire();
            if (quit)
                return;
            pong.release();
        }
    });
    for (auto _ : state) {
        ping.release();
        pong.acquire();
    }
    // A plain bool is enough: it is written before the release and read after the acquire which
    // that release satisfies, and this orders the two accesses.
    quit = true;
    ping.release();
    partner.join();
}
BENCHMARK(PingPong_YardstickSemaphore)->UseRealTime();

// The same hand-over through one mutex and one condition variable.
void PingPong_YardstickConditionVariable(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool pinged = false;
    bool quit = false;
    std::thread partner([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return pinged || quit; });
            if (quit)
                return;
            // Clearing the flag is the answer, so one flag and one condition variable serve both
            // directions.
            pinged = false;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> lock(mutex);
        pinged = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !pinged; });
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the change cannot fall between the partner's check and its
        // sleep, where the notification would be lost.
        quit = true;
    }
    changed.notify_all();
    partner.join();
}
BENCHMARK(PingPong_YardstickConditionVariable)->UseRealTime();

} // namespace

// Event delivery against the standard library's nearest equivalents, in one
// run: a callback send beside a std::function call, and posting plus draining
// the posted queue beside a mutex-guarded std::deque of std::function. Pairs
// are named <Work>_Kulisse<Variant> and <Work>_Yardstick<Tool>.
#include <corelib/CBProducer.h>
#include <corelib/RPostEvent.h>

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace {

struct Receiver : RBasic, Linkable {
    bool cb(int32_t& result, uint32_t message, RBasic*, void*)
    {
        result += static_cast<int32_t>(message);
        return false;
    }
};

using Handler = std::function<bool(int32_t&, uint32_t, RBasic*)>;

void attach(CBProducer& producer, Receiver& receiver, int count)
{
    for (int i = 0; i < count; ++i)
        producer.addCallback(RMemberCallback<Receiver>::create(&receiver, &Receiver::cb));
}

std::vector<Handler> handlers(Receiver& receiver, int count)
{
    std::vector<Handler> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back([&receiver](int32_t& result, uint32_t message, RBasic* param) {
            return receiver.cb(result, message, param, nullptr);
        });
    return out;
}

void CallbackSend_Kulisse(benchmark::State& state)
{
    Receiver receiver;
    CBProducer producer;
    attach(producer, receiver, static_cast<int>(state.range(0)));
    int32_t result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(producer.sendCallback(result, 1, nullptr));
    benchmark::DoNotOptimize(result);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CallbackSend_Kulisse)->Arg(1)->Arg(4);

// With a parameter: the send holds a reference on it for the delivery.
void CallbackSend_KulisseWithParam(benchmark::State& state)
{
    Receiver receiver;
    CBProducer producer;
    attach(producer, receiver, static_cast<int>(state.range(0)));
    PRBasic<RBasic> param(new RBasic);
    int32_t result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(producer.sendCallback(result, 1, param));
    benchmark::DoNotOptimize(result);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CallbackSend_KulisseWithParam)->Arg(1)->Arg(4);

void CallbackSend_YardstickStdFunction(benchmark::State& state)
{
    Receiver receiver;
    std::vector<Handler> calls = handlers(receiver, static_cast<int>(state.range(0)));
    int32_t result = 0;
    for (auto _ : state) {
        bool handled = false;
        for (Handler& call : calls)
            handled |= call(result, 1, nullptr);
        benchmark::DoNotOptimize(handled);
    }
    benchmark::DoNotOptimize(result);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CallbackSend_YardstickStdFunction)->Arg(1)->Arg(4);

// A burst of posts, then one drain; items are events.
void PostProcess_Kulisse(benchmark::State& state)
{
    const int burst = static_cast<int>(state.range(0));
    Receiver receiver;
    CBProducer producer;
    attach(producer, receiver, 1);
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            producer.postCallback(1, nullptr);
        benchmark::DoNotOptimize(globalPostEvents.processAll());
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(PostProcess_Kulisse)->Arg(1)->Arg(64)->Arg(4096);

// The yardstick: the same burst through a locked deque of closures, each
// taken out under the lock and called outside it.
void PostProcess_YardstickMutexDeque(benchmark::State& state)
{
    const int burst = static_cast<int>(state.range(0));
    Receiver receiver;
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    int32_t result = 0;
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
            std::lock_guard<std::mutex> lock(mutex);
            queue.emplace_back([&receiver, &result] { receiver.cb(result, 1, nullptr, nullptr); });
        }
        for (;;) {
            std::function<void()> event;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.empty())
                    break;
                event = std::move(queue.front());
                queue.pop_front();
            }
            event();
        }
    }
    benchmark::DoNotOptimize(result);
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(PostProcess_YardstickMutexDeque)->Arg(1)->Arg(64)->Arg(4096);

} // namespace

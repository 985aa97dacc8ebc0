#include <vaultfs/FileManagerHooks.h>

#include <atomic>

namespace FileManagerHooks {
namespace {

std::atomic<FlushFunction> flushFunction{nullptr};
std::atomic<TranslateFunction> translateFunction{nullptr};

} // namespace

void setFlush(FlushFunction function) { flushFunction.store(function, std::memory_order_release); }

void setTranslate(TranslateFunction function) { translateFunction.store(function, std::memory_order_release); }

bool flush()
{
    FlushFunction function = flushFunction.load(std::memory_order_acquire);
    return function && function();
}

MTempString translate(char const* logicalPath)
{
    TranslateFunction function = translateFunction.load(std::memory_order_acquire);
    return function ? function(logicalPath) : MTempString(logicalPath);
}

} // namespace FileManagerHooks

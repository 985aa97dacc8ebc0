#include <mediacore/ClipElementFrame.h>

bool clipElementFrame(const ClipElementTiming& t, int32_t pos, int32_t& frame)
{
    if (pos < t.start || pos >= t.end)
        return false;
    if (pos < t.moveStart) {
        frame = t.firstFrame;
        return true;
    }
    if (pos >= t.moveEnd) {
        frame = t.lastFrame;
        return true;
    }
    // Here moveStart <= pos < moveEnd, so both differences lie in [0, 2^32)
    // and the count in [1, 2^32]: their product fits 64 unsigned bits, and
    // the quotient stays below the count, inside the run.
    const auto passed = static_cast<uint64_t>(int64_t{pos} - t.moveStart);
    const auto span = static_cast<uint64_t>(int64_t{t.moveEnd} - t.moveStart);
    const bool forwards = t.lastFrame >= t.firstFrame;
    const int64_t distance = forwards ? int64_t{t.lastFrame} - t.firstFrame : int64_t{t.firstFrame} - t.lastFrame;
    const auto step = static_cast<int64_t>(passed * static_cast<uint64_t>(distance + 1) / span);
    frame = static_cast<int32_t>(forwards ? t.firstFrame + step : t.firstFrame - step);
    return true;
}

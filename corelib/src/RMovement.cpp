#include <corelib/RMovement.h>
#include <corelib/Rounding.h>

#include <platform/Clock.h>

#include <cstdint>

namespace {

// True when tick a lies before tick b on the wrapping 32-bit clock.
bool tickBefore(DWORD a, DWORD b)
{
    return static_cast<int32_t>(a - b) < 0;
}

} // namespace

void RMovement::start(DWORD now)
{
    playing = true;
    paused = false;
    rewind(now);
}

void RMovement::rewind(DWORD now)
{
    startTime = prevTime = actTime = now;
    finished = false;
    subInit();
    subTime();
}

void RMovement::stop(DWORD now)
{
    if (playing)
        time(now);
    playing = false;
    finished = true;
    paused = false;
}

void RMovement::pause(DWORD now)
{
    if (playing && !paused) {
        time(now);
        paused = true;
    }
}

void RMovement::resume(DWORD now)
{
    if (!playing) {
        start(now);
        return;
    }
    if (!paused)
        return;
    if (tickBefore(now, actTime))
        now = actTime;
    startTime += now - actTime;
    prevTime = actTime = now;
    paused = false;
}

void RMovement::time(DWORD now)
{
    if (tickBefore(now, actTime))
        now = actTime;
    if (playing && !paused && now != actTime) {
        actTime = now;
        subTime();
        prevTime = now;
    }
}

LONG RMovement::getValueL(LONG index) const
{
    return roundToLong(getValueF(index));
}

bool RMovement::legRunning(DWORD duration, float& t) const
{
    if (!legActive(duration))
        return false;
    t = static_cast<float>(double(elapsed()) / duration);
    return true;
}

DWORD RMovement::tickOrNow(LONG time)
{
    return time == -1 ? GetTickCount() : static_cast<DWORD>(time);
}

RMovement1DLinear& RMovement1DLinear::setData(float f, float t, DWORD d)
{
    from = f;
    to = t;
    duration = d;
    value = f;
    return *this;
}

void RMovement1DLinear::subTime()
{
    float t = 0;
    if (legRunning(duration, t)) {
        value = from + (to - from) * t;
        return;
    }
    value = to;
    stop(startTime + duration);
}

RMovement2DLinear& RMovement2DLinear::setData(float fx, float fy, float tx, float ty, DWORD d)
{
    fromX = fx;
    fromY = fy;
    toX = tx;
    toY = ty;
    duration = d;
    valueX = fx;
    valueY = fy;
    return *this;
}

void RMovement2DLinear::subTime()
{
    float t = 0;
    if (legRunning(duration, t)) {
        valueX = fromX + (toX - fromX) * t;
        valueY = fromY + (toY - fromY) * t;
        return;
    }
    valueX = toX;
    valueY = toY;
    stop(startTime + duration);
}

RMovement1DFollowerL& RMovement1DFollowerL::setData(float v)
{
    duration = 0;
    from = to = value = v;
    return *this;
}

void RMovement1DFollowerL::goData(float target, DWORD d, LONG time)
{
    if (d == 0) {
        setData(target);
        return;
    }
    actTime = tickOrNow(time);
    subTime();
    from = value;
    to = target;
    duration = d;
    startTime = actTime;
}

bool RMovement1DFollowerL::isActive() const { return legActive(duration); }

void RMovement1DFollowerL::subTime()
{
    float t = 0;
    value = legRunning(duration, t) ? from + (to - from) * t : to;
}

RMovementLineSmooth& RMovementLineSmooth::setData(float f, float t, float d)
{
    from = f;
    to = t;
    duration = d;
    value = f;
    return *this;
}

void RMovementLineSmooth::subTime()
{
    const double passed = elapsed();
    if (duration > 0 && passed < duration) {
        const double s = passed / duration;
        value = static_cast<float>(from + (double(to) - from) * s * s * (3 - 2 * s));
        return;
    }
    value = to;
    stop(actTime);
}

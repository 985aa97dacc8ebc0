#include <corelib/RMovement.h>

namespace {

// The quintic Bernstein sum over p[0..5] (weights 1, 5, 10, 10, 5, 1).
float bernstein5(const float p[6], float t)
{
    const float s = 1 - t;
    const float s2 = s * s, t2 = t * t;
    return s2 * s2 * s * p[0] + 5 * s2 * s2 * t * p[1] + 10 * s2 * s * t2 * p[2] + 10 * s2 * t2 * t * p[3]
         + 5 * s * t2 * t2 * p[4] + t2 * t2 * t * p[5];
}

// Its derivative with respect to t: 5 times the quartic sum over the
// differences of neighbouring control values.
float bernstein5Derivative(const float p[6], float t)
{
    const float s = 1 - t;
    const float s2 = s * s, t2 = t * t;
    return 5 * (s2 * s2 * (p[1] - p[0]) + 4 * s2 * s * t * (p[2] - p[1]) + 6 * s2 * t2 * (p[3] - p[2])
                + 4 * s * t2 * t * (p[4] - p[3]) + t2 * t2 * (p[5] - p[4]));
}

void fill(float p[6], float first, float last)
{
    p[0] = p[1] = p[2] = first;
    p[3] = p[4] = p[5] = last;
}

} // namespace

RMovement1DBezier5& RMovement1DBezier5::setData(float from, float to, DWORD d)
{
    fill(control, from, to);
    duration = d;
    value = from;
    return *this;
}

void RMovement1DBezier5::subTime()
{
    float t = 0;
    if (legRunning(duration, t)) {
        value = bernstein5(control, t);
        return;
    }
    value = control[5];
    stop(startTime + duration);
}

RMovement2DFollowerB5& RMovement2DFollowerB5::setData(float x, float y)
{
    duration = 0;
    fill(controlX, x, x);
    fill(controlY, y, y);
    valueX = x;
    valueY = y;
    return *this;
}

// New control values from the value at actTime towards (x, y); while the old
// leg runs the new one leaves in its direction.
void RMovement2DFollowerB5::retarget(float x, float y)
{
    float t = 0;
    if (legRunning(duration, t)) {
        const float dx = bernstein5Derivative(controlX, t);
        const float dy = bernstein5Derivative(controlY, t);
        controlX[0] = valueX;
        controlY[0] = valueY;
        controlX[1] = valueX + 0.2f * dx;
        controlY[1] = valueY + 0.2f * dy;
        controlX[2] = (controlX[1] + x) / 2;
        controlY[2] = (controlY[1] + y) / 2;
        controlX[3] = controlX[4] = controlX[5] = x;
        controlY[3] = controlY[4] = controlY[5] = y;
    } else {
        fill(controlX, valueX, x);
        fill(controlY, valueY, y);
    }
}

void RMovement2DFollowerB5::goData(float x, float y, DWORD d, LONG time)
{
    if (d == 0) {
        setData(x, y);
        return;
    }
    actTime = tickOrNow(time);
    subTime();
    retarget(x, y);
    duration = d;
    startTime = actTime;
}

void RMovement2DFollowerB5::updateData(float x, float y)
{
    if (!isActive()) {
        setData(x, y);
        return;
    }
    subTime();
    retarget(x, y);
    duration -= elapsed();
    startTime = actTime;
}

bool RMovement2DFollowerB5::isActive() const { return legActive(duration); }

DWORD RMovement2DFollowerB5::getRestDuration() const
{
    return isActive() ? duration - elapsed() : 0;
}

void RMovement2DFollowerB5::subTime()
{
    float t = 0;
    if (legRunning(duration, t)) {
        valueX = bernstein5(controlX, t);
        valueY = bernstein5(controlY, t);
    } else {
        valueX = controlX[5];
        valueY = controlY[5];
    }
}

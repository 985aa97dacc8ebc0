#include <corelib/RMovement.h>

RMovement2DCurve& RMovement2DCurve::setData(RBezier* source, float s)
{
    if (source)
        static_cast<RBezier&>(path) = *source;
    speed = s;
    RBezierPoint first{};
    if (path.getPoint(0, first)) {
        valueX = first.x;
        valueY = first.y;
    }
    return *this;
}

void RMovement2DCurve::subInit()
{
    path.startDrawDistance(1.0f, 8, 1.0f);
}

void RMovement2DCurve::subTime()
{
    float dist = static_cast<float>(actTime - prevTime) * speed / 1000;
    if (dist < 0) {
        DMSG("negative dist %f\n", dist);
        dist = 0;
    } else if (dist > 10) {
        DMSG("large dist %f\n", dist);
    }
    path.nextPoint(dist);
    // At the end the walk stands exactly on the last line point.
    valueX = path.getActX();
    valueY = path.getActY();
    if (path.isEnd())
        stop(actTime);
}

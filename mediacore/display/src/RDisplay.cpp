#include <mediacore/RDisplay.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

RDisplay::~RDisplay()
{
    removeAllLinks();
}

void RDisplay::releaseBitmap(const MSRect&, RRegion*)
{
    releaseBitmap();
}

void RDisplay::releaseBitmap(const MSRect&)
{
    releaseBitmap();
}

void RDisplay::time(int32_t a, int32_t b)
{
    PRBasic<TimeNotify> step(new TimeNotify(this, a, b));
    int32_t result = 0;
    producer.sendCallback(result, kMsgTime, step);
}

bool RDisplay::redrawPending()
{
    if (pendingRedraw <= 0)
        return false;
    --pendingRedraw;
    redraw();
    return true;
}

void RDisplay::update()
{
    int32_t result = 0;
    producer.sendCallback(result, kMsgDisplayDraw, nullptr);
}

void RDisplay::redraw()
{
    int32_t result = 0;
    producer.sendCallback(result, kMsgDisplayRedraw, nullptr);
}

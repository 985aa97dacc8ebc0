#include <mediacore/RDisplay.h>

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

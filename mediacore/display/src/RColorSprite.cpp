#include <mediacore/RColorSprite.h>

#include "LayerDraw.h"
#include "SpriteSupport.h"

#include <corelib/RCallback.h>

RColorSprite::RColorSprite()
{
    setAlpha(255);
    setZBufferOffset(0.0f);
    getProducer().addCallback(RMemberCallback<RColorSprite>::create(this, &RColorSprite::cbThis, nullptr, 0, 0, -1));
}

void RColorSprite::setSize(const MSPoint& value)
{
    size = value;
    setCoverageRect(coverage, MSRect(0, 0, size.x, size.y));
}

int32_t RColorSprite::getValue(int32_t id)
{
    switch (id) {
    case kValueWidth:
        return size.x;
    case kValueHeight:
        return size.y;
    case kValueAlpha:
        return getAlpha();
    default:
        return RLayer::getValue(id);
    }
}

void RColorSprite::setValue(int32_t id, int32_t value)
{
    if (id == kValueWidth)
        size.x = value;
    else if (id == kValueHeight)
        size.y = value;
    RLayer::setValue(id, value);
}

MSRect RColorSprite::currentRect(const LayerCopyData& data) const
{
    return MSRect(data.offset.x, data.offset.y, data.offset.x + size.x, data.offset.y + size.y);
}

void RColorSprite::precopy(LayerCopyData* data)
{
    if (data->mode == kCollectAll || (getHints() & kHintNoPrecopy) || !data->dirty)
        return;
    const uint8_t aNow = alphaProduct(getAlpha(), data->alpha);
    const uint8_t aLast = alphaProduct(getLastAlpha(), data->lastAlpha);
    const MSRect now = clippedTo(currentRect(*data), data->clipOn, data->clip);
    const MSRect last = clippedTo(MSRect(data->lastOffset.x, data->lastOffset.y, data->lastOffset.x + lastSize.x,
                                         data->lastOffset.y + lastSize.y),
                                  data->lastClipOn, data->lastClip);
    if (aLast != 0 && !last.isEmpty() && (last != now || aNow == 0))
        data->dirty->add(last);
    if (aNow == 0 || now.isEmpty())
        return;
    if (data->mode == kCollectAlways || last != now || colour != lastColour || getPriority() != getLastPriority()
        || getZBufferOffset() != getLastZBufferOffset() || aNow != aLast)
        data->dirty->add(now);
}

void RColorSprite::copy(LayerCopyData* data)
{
    RBitmap* target = data->target;
    if (!target || !data->dirty)
        return;
    const uint8_t alpha = alphaProduct(getAlpha(), data->alpha);
    const MSRect dest = clippedTo(currentRect(*data), data->clipOn, data->clip);
    forEachDirtyPart(*data, dest, [&](MSRect part) {
        part.move(data->targetShift);
        target->fillArea(part, colour, alpha, 0.0f);
    });
}

void RColorSprite::postcopy(LayerCopyData* data)
{
    lastSize = size;
    lastColour = colour;
    RLayer::postcopy(data);
}

bool RColorSprite::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgHitTest)
        return false;
    setHitResult(result, static_cast<MouseNotify*>(param), this);
    return true;
}

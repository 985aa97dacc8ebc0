/*
 * Shows one bitmap as a layer and has it redrawn when something visible has changed. In each frame
 * precopy compares the current place, opacity and bitmap with those last drawn and reports the old
 * and new rectangles, copy paints, and postcopy stores the current values as the last drawn ones.
 * The setters just change state and flag it; the painting waits for these walks. Hit tests go by
 * the opacity of the pixel that was hit.
 */
#include <mediacore/RImageSprite.h>

#include "LayerDraw.h"
#include "PixelAlpha.h"

#include <corelib/RCallback.h>
#include <platform/MessageBox.h>

#include <typeinfo>

namespace {

// Combines two opacities from 0 to 255, rounding down: 128 with 128 gives 64, and 255 leaves the
// other value as it is.
uint8_t product(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(a * b / 255);
}

} // namespace

RImageSprite::RImageSprite()
{
    getProducer().addCallback(RMemberCallback<RImageSprite>::create(this, &RImageSprite::cbThis, nullptr, 0, 0, -1));
}

RImageSprite::~RImageSprite()
{
    coverage.clear();
    PRBasic<RBitmap>::release(bitmap);
}

MSPoint RImageSprite::bitmapSize() const
{
    return bitmap ? bitmap->getBitmapSize() : MSPoint(0, 0);
}

void RImageSprite::setBitmap(RBitmap* value)
{
    if (value == bitmap)
        return;
    if (value)
        value->markShown();
    bitmap = value;
    changed = true;
    drawnStateChanged();
}

void RImageSprite::releaseBitmap()
{
    if (!bitmap)
        return;
    PRBasic<RBitmap>::release(bitmap);
    changed = true;
    coverage.clear();
    drawnStateChanged();
}

void RImageSprite::loadBitmap(const MCString&)
{
    platform::fatalExit("Not implemented yet:\nloadBitmap from Imagepool");
}

void RImageSprite::loadBitmapFormat(const MCString&, GfxFormat*)
{
    platform::fatalExit("Not implemented yet:\nloadBitmapFormat from Imagepool");
}

MSPoint RImageSprite::getCenter() const
{
    const MSPoint s = bitmapSize();
    return MSPoint(s.x / 2, s.y / 2);
}

MSPoint RImageSprite::getAbsCenter() const
{
    const MSPoint c = getCenter();
    return MSPoint(getOffset().x + c.x, getOffset().y + c.y);
}

void RImageSprite::setCenterOffset(const MSPoint& p)
{
    const MSPoint c = getCenter();
    setOffset(MSPoint(p.x - c.x, p.y - c.y));
}

// The handle is the bitmap point that sits on the sprite's position: a 64 x 32 bitmap with handle
// (10, 5) covers (-10, -5) to (54, 27).
RRegion& RImageSprite::getCoverage()
{
    if (bitmap) {
        const MSPoint s = bitmapSize();
        coverage.set(MSRect(-handle.x, -handle.y, s.x - handle.x, s.y - handle.y));
    } else {
        coverage.clear();
    }
    return coverage;
}

int32_t RImageSprite::getValue(int32_t id)
{
    switch (id) {
    case kValueWidth:
        return bitmapSize().x;
    case kValueHeight:
        return bitmapSize().y;
    case kValueHandleX:
        return handle.x;
    case kValueHandleY:
        return handle.y;
    case kValueAlpha:
        return getAlpha();
    default:
        return RLayer::getValue(id);
    }
}

void RImageSprite::setHandle(const MSPoint& point)
{
    if (point != handle)
        drawnStateChanged();
    handle = point;
}

void RImageSprite::setValue(int32_t id, int32_t value)
{
    if (id == kValueHandleX)
        setHandle(MSPoint(value, handle.y));
    else if (id == kValueHandleY)
        setHandle(MSPoint(handle.x, value));
    RLayer::setValue(id, value);
}

MSRect RImageSprite::currentRect(const LayerCopyData& data) const
{
    return drawnBounds(data.offset, data.zoom);
}

MSRect RImageSprite::drawnBounds(const MSPoint& at, float zoomAbove) const
{
    if (!bitmap)
        return MSRect();
    return placedRect(at, getZoom() * zoomAbove, handle, bitmapSize());
}

MSRect RImageSprite::lastRect(const LayerCopyData& data) const
{
    // Zero until a postcopy has seen a bitmap, and again after one without: there is no old
    // picture to erase.
    if (lastSize == MSPoint(0, 0))
        return MSRect();
    return placedRect(data.lastOffset, getLastZoom() * data.lastZoom, lastHandle, lastSize);
}

void RImageSprite::precopy(LayerCopyData* data)
{
    if (data->mode == kCollectAll || (getHints() & kHintNoPrecopy) || !data->dirty)
        return;
    const uint8_t aNow = product(getAlpha(), data->alpha);
    const uint8_t aLast = product(getLastAlpha(), data->lastAlpha);
    const MSRect last = clippedTo(lastRect(*data), data->lastClipOn, data->lastClip);
    const MSRect now = clippedTo(currentRect(*data), data->clipOn, data->clip);
    // The old place is added when the sprite has left it or has become invisible. If it stays
    // where it is, the new rectangle added below covers the same area.
    if (aLast != 0 && !last.isEmpty() && (last != now || aNow == 0))
        data->dirty->add(last);
    if (aNow == 0 || now.isEmpty())
        return;
    // Equal rectangles are not enough: a picture larger than its clip can move by 5 pixels and
    // fill the same clipped rectangle with other pixels, so the offsets are compared as well.
    if (data->mode == kCollectAlways || last != now || data->offset != data->lastOffset || changed
        || (bitmap && bitmap->isChanged()) || getPriority() != getLastPriority()
        || getZBufferOffset() != getLastZBufferOffset() || aNow != aLast) {
        data->dirty->add(now);
        addedWalk = data->pieces ? data->pieces->walkAddingTo(data->dirty) : 0;
        addedRect = now;
    }
}

void RImageSprite::copy(LayerCopyData* data)
{
    if (!bitmap || !bitmap->isCreated())
        return;
    const uint8_t alpha = product(getAlpha(), data->alpha);
    if (alpha == 0)
        return;
    const MSRect dest = clippedTo(currentRect(*data), data->clipOn, data->clip);
    drawPlaced(*data, bitmap, handle, getZoom() * data->zoom, dest, alpha, (getHints() & kHintCopyWithoutBlend) != 0,
               data->pieces ? data->pieces->knownInside(addedWalk, addedRect) : MSRect());
}

void RImageSprite::postcopy(LayerCopyData* data)
{
    lastSize = bitmapSize();
    // Sprites can share a bitmap, and each reads this flag in precopy. Clearing it there would
    // hide the change from sprites visited later; by postcopy the precopy walk has gone through
    // the whole tree.
    if (bitmap)
        bitmap->setChanged(false);
    lastHandle = handle;
    changed = false;
    RLayer::postcopy(data);
}

bool RImageSprite::idleOnTime() const
{
    return typeid(*this) == typeid(RImageSprite) && ownHandlersIdle();
}

SinceDrawn RImageSprite::sinceDrawn(const FrameStamp*) const
{
    // A derived class may draw from state that is not compared here, so only the exact type gets a
    // definite answer.
    if (typeid(*this) != typeid(RImageSprite))
        return SinceDrawn::Unknown;
    return placeSettled() && !changed && lastSize == bitmapSize() && lastHandle == handle
            && !(bitmap && bitmap->isChanged())
        ? SinceDrawn::Settled
        : SinceDrawn::Changed;
}

bool RImageSprite::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgHitTest || !param)
        return false;
    auto* hit = static_cast<MouseNotify*>(param);
    const MSPoint p(hit->x + handle.x, hit->y + handle.y);
    int32_t a = 0;
    if (bitmap && bitmap->isCreated()) {
        const MSPoint base = bitmap->getBaseSize();
        if (p.x >= 0 && p.x < base.x && p.y >= 0 && p.y < base.y)
            a = pixelAlpha(*bitmap, p);
    }
    // Sprite opacity 128 and pixel opacity 200 give 100, a hit for thresholds up to 100. Outside
    // the bitmap a is 0, so the point misses unless the threshold is 0 or less.
    a = getAlpha() * a / 255;
    setHitResult(result, hit, a >= getClickThreshold() ? this : nullptr);
    return true;
}

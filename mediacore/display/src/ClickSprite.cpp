/*
 * A layer that answers hit tests from the alpha of a bitmap, so clicks count where the picture is
 * solid enough. The handle is the point of the bitmap that lies at the layer's origin, and both
 * the coverage rectangle and the hit test shift by it.
 */
#include <mediacore/ClickSprite.h>

#include "PixelAlpha.h"
#include "SpriteSupport.h"

#include <corelib/RCallback.h>

ClickSprite::ClickSprite()
{
    setAlpha(255);
    getProducer().addCallback(RMemberCallback<ClickSprite>::create(this, &ClickSprite::cbThis, nullptr, 0, 0, -1));
}

ClickSprite::~ClickSprite()
{
    coverage.clear();
    PRBasic<RBitmap>::release(mask);
}

bool ClickSprite::loadBitmap(const MCString& name)
{
    mask = new RBitmap;
    if (!mask->loadImage(name))
        return false;
    GfxFormat unpacked = mask->getFormat();
    unpacked.setPack(unpacked.getColorPack(), unpacked.getAlphaPack(), unpacked.getZBufferPack(), 0);
    mask->convertFormat(unpacked);
    setOffset(mask->getOffset());
    return true;
}

void ClickSprite::releaseBitmap()
{
    PRBasic<RBitmap>::release(mask);
    coverage.clear();
}

void ClickSprite::setHandle(const MSPoint& point)
{
    handle = point;
    rebuildCoverage();
}

void ClickSprite::rebuildCoverage()
{
    const MSPoint s = mask ? mask->getBitmapSize() : MSPoint(0, 0);
    // A mask of 100 by 80 with the handle at 10, 20 covers -10, -20 to 90, 60.
    setCoverageRect(coverage, mask ? MSRect(-handle.x, -handle.y, s.x - handle.x, s.y - handle.y) : MSRect());
}

int32_t ClickSprite::getValue(int32_t id)
{
    switch (id) {
    case kValueWidth:
        return mask ? mask->getBitmapSize().x : 0;
    case kValueHeight:
        return mask ? mask->getBitmapSize().y : 0;
    case kValueHandleX:
        return handle.x;
    case kValueHandleY:
        return handle.y;
    default:
        return RLayer::getValue(id);
    }
}

void ClickSprite::setValue(int32_t id, int32_t value)
{
    // Coverage is not rebuilt here; the next kMsgTime does that. RLayer is given the value for the
    // handle ids as well.
    if (id == kValueHandleX)
        handle.x = value;
    else if (id == kValueHandleY)
        handle.y = value;
    RLayer::setValue(id, value);
}

bool ClickSprite::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime) {
        rebuildCoverage();
        return false;
    }
    if (id != kMsgHitTest)
        return false;
    auto* hit = static_cast<MouseNotify*>(param);
    int32_t a = 0;
    if (mask && hit) {
        // Adding the handle turns a layer position into a bitmap pixel. Outside the bitmap the
        // alpha stays 0.
        const MSPoint p(hit->x + handle.x, hit->y + handle.y);
        const MSPoint base = mask->getBaseSize();
        if (p.x >= 0 && p.x < base.x && p.y >= 0 && p.y < base.y)
            a = pixelAlpha(*mask, p);
    }
    // A layer alpha of 128 and a pixel alpha of 200 give 25600 / 255, cut to 100. The test is
    // strict, so a threshold of 100 is a miss, and a threshold of 0 still lets clear pixels miss.
    a = getAlpha() * a / 255;
    setHitResult(result, hit, a > getClickThreshold() ? this : nullptr);
    return true;
}

#include <mediacore/RSoftImageSprite.h>

RSoftImageSprite::RSoftImageSprite()
    : glide(new RMovement2DFollowerB5(static_cast<float>(getOffset().x), static_cast<float>(getOffset().y))),
      fade(new RMovement1DFollowerL(static_cast<float>(getAlpha())))
{
    bindMovement(kValueOffsetX, glide, 0, 1, true);
    bindMovement(kValueOffsetY, glide, 1, 1, true);
    bindMovement(kValueAlpha, fade, 0, 1, true);
}

RSoftImageSprite::~RSoftImageSprite()
{
    PRBasic<RMovement2DFollowerB5>::release(glide);
    PRBasic<RMovement1DFollowerL>::release(fade);
}

void RSoftImageSprite::setOffset(const MSPoint& p)
{
    glide->setData(static_cast<float>(p.x), static_cast<float>(p.y));
    RLayer::setOffset(p);
}

void RSoftImageSprite::setOffset(const MSPoint& p, DWORD ms)
{
    glide->goData(static_cast<float>(p.x), static_cast<float>(p.y), ms, -1);
    if (ms == 0)
        RLayer::setOffset(p);
}

void RSoftImageSprite::setAlpha(int32_t a)
{
    fade->setData(static_cast<float>(a));
    RLayer::setAlpha(a);
}

void RSoftImageSprite::setAlpha(int32_t a, DWORD ms)
{
    fade->goData(static_cast<float>(a), ms, -1);
    if (ms == 0)
        RLayer::setAlpha(a);
}

void RSoftImageSprite::setValue(int32_t id, int32_t value)
{
    // The time step writes x and y one after the other from the same glide:
    // a jump must keep the glide's other axis, not the layer's, which the
    // step has not written yet.
    const auto v = static_cast<float>(value);
    switch (id) {
    case kValueOffsetX:
        if (!glide->isActive())
            glide->setData(v, glide->getValueF(1));
        RLayer::setOffset(MSPoint(value, getOffset().y));
        break;
    case kValueOffsetY:
        if (!glide->isActive())
            glide->setData(glide->getValueF(0), v);
        RLayer::setOffset(MSPoint(getOffset().x, value));
        break;
    case kValueAlpha:
        if (!fade->isActive())
            fade->setData(v);
        RLayer::setAlpha(value);
        break;
    default:
        RImageSprite::setValue(id, value);
        break;
    }
}

bool RSoftImageSprite::isActive() const
{
    return glide->isActive() || fade->isActive();
}

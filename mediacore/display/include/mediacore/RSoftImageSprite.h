// An image sprite that glides to a new offset and fades to a new alpha over a
// given time instead of jumping. Two follower movements are bound to its
// offset and alpha, so the layer's time steps move them. The bindings stay
// after a glide ends: the followers own the offset and alpha. Made by the
// host; belongs to the thread that owns the display.
#pragma once

#include <mediacore/RImageSprite.h>

#include <corelib/RMovement.h>

class RSoftImageSprite : public RImageSprite {
public:
    RSoftImageSprite();
    ~RSoftImageSprite() override;

    // Jump at once, also ending a running glide or fade.
    void setOffset(const MSPoint& p) override;
    void setAlpha(int32_t a) override;
    // Glide (fade) there in ms milliseconds; 0 jumps.
    void setOffset(const MSPoint& p, DWORD ms);
    void setAlpha(int32_t a, DWORD ms);
    // While a glide runs, the offset and alpha written by the time step (and
    // by any caller) only move the layer; otherwise they are jumps.
    void setValue(int32_t id, int32_t value) override;

    // True while the glide or the fade still moves.
    bool isActive() const;

private:
    PRBasic<RMovement2DFollowerB5> glide;
    PRBasic<RMovement1DFollowerL> fade;
};

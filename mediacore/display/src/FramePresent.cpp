/*
 * Finds the surface behind a display, where a failed cast ends as null, and chooses how a drawn
 * region is presented.
 */
#include "FramePresent.h"

#include <mediacore/RDisplayDDraw.h>

namespace {

constexpr LONG kMaxPresentedRects = 30;
constexpr double kMaxPresentedFill = 0.75;

}  // namespace

IDirectDrawSurface7* frameSurface(RDisplay& display)
{
    return frameSurface(dynamic_cast<RDisplayDDraw*>(&display));
}

IDirectDrawSurface7* frameSurface(RDisplayDDraw* display)
{
    return display != nullptr ? display->getSurface() : nullptr;
}

void presentRegion(DisplayFrame& frame, RRegion& region, const MSRect& bounds, double fill)
{
    // Both limits must hold: 29 rectangles at 0.74 go as a list, 29 at 0.75 as the bounds.
    if (fill < kMaxPresentedFill && region.getSize() < kMaxPresentedRects)
        frame.present(bounds, &region);
    else
        frame.present(bounds);
}

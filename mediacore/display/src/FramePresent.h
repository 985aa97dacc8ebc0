// What the two frame owners (the root display layer and the display link)
// share: the surface a walk may draw through, and the cheapest presentation
// of a drawn region.
#pragma once

#include <mediacore/RDisplay.h>

#include <corelib/RRegion.h>

class IDirectDrawSurface7;

class RDisplayDDraw;

// The DirectDraw display's surface; null for every other display.
IDirectDrawSurface7* frameSurface(RDisplay& display);
// The same for a display already known as the DirectDraw display or null.
IDirectDrawSurface7* frameSurface(RDisplayDDraw* display);

// A region of 30 rectangles or more, or one filling 75 % or more of its
// bounding rectangle, goes as that rectangle; a smaller one as a list.
void presentRegion(DisplayFrame& frame, RRegion& region, const MSRect& bounds, double fill);

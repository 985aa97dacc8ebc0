// Rings (ellipse outlines) drawn progressively into a GDI surface shown by a
// child image sprite, so that a ring is seen being drawn by hand around a
// spot of the picture, and erased the same way. The group is made by the
// host and lives by its references; it belongs to the thread that owns the
// display.
//
// Drawing. A ring runs from its start to its end angle (degrees, counter-
// clockwise from three o'clock, y down as on the screen) around its centre in
// surface coordinates. The arc is sampled as GdiBitmap::arc samples a circle:
// one step of atan(1 / r) radians, r the larger radius, which moves about one
// pixel along the ring; a ring has at most kKringelMaxSegments segments. On
// each time step the share of the duration elapsed since the run began
// decides how many segments are due (all of them once the duration passed,
// or at once for a duration of 0), and the ones not yet drawn are drawn as
// lines of the ring's width and colour. A second colour with a non-zero alpha
// draws a shadow: each step's segments are drawn first in the second colour,
// moved by the offset, then in the colour at their place; with alpha 0 (the
// default) the offset is unused. Erasing draws the segments from the end back
// to the start, and the shadow's too, in the transparent colour 2 pixels
// wider. Clearing at once fills the whole surface with the transparent colour.
//
// Runs. Only one ring is drawn or erased at a time: a new request first
// completes the running one at once. The end event 0x05000001 (a PlayNotify
// whose first value is the id) is posted on the group's producer when a ring
// has been drawn and when hideLastKringel has erased one; hiding all rings
// posts nothing. Flag 4: no time callback is registered, the host calls time
// itself. Other flags have no meaning and are ignored.
#pragma once

#include <mediacore/Color32.h>
#include <mediacore/GdiBitmap.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/ZnKringelParams.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/ZnArray.h>

#include <cstdint>

constexpr int32_t kKringelNoTimeCallback = 4;
constexpr int32_t kKringelMaxSegments = 4096;

class ZnKringelData : public RBasic {
public:
    ZnKringelData(const MSPoint& centre, const MSPoint& radii, Color32 colour, double start, double end, int32_t id,
                  int32_t duration, int32_t width, Color32 colour2, const MSPoint& offset);

    MSPoint centre;
    MSPoint radii;
    Color32 colour;
    Color32 colour2;
    double start;
    double end;
    MSPoint offset;
    int32_t width;
    int32_t duration;
    int32_t id;
};

class ZnKringel : public RMultiLayer {
public:
    ZnKringel(const MSPoint& pos, const MSPoint& size, int32_t flags);
    ~ZnKringel() override;

    // Reads the ring parameter text (ZnKringelParams.h) and shows that ring.
    void showKringel(const MCString& params, int32_t id);
    void showKringel(const MSPoint& centre, const MSPoint& radii, Color32 colour, double start, double end, int32_t id,
                     int32_t duration, int32_t width, Color32 colour2, const MSPoint& offset);
    // Appends the ring and starts drawing it.
    void showKringel(ZnKringelData* ring);
    // Erases the newest ring in half its duration; id replaces its id unless
    // it is -1. Nothing when no ring is shown.
    void hideLastKringel(int32_t id);
    // At once clears the surface; otherwise erases the rings newest first,
    // 1 ms each.
    void hideAllKringel(bool atOnce);
    bool isPlaying() const { return state != kIdle; }
    int32_t getShownCount() { return rings.getSize(); }
    RImageSprite* getSprite() const { return sprite; }

    // Draws the running ring's segments due at `now`.
    void time(int32_t unused, int32_t now);

private:
    enum State { kIdle = 0, kDrawing = 1, kErasingLast = 2, kErasingAll = 3 };

    bool cbTime(int32_t& result, uint32_t id, RBasic* param, void* user);
    void startRun(State newState, ZnKringelData* ring, int32_t duration);
    // Draws what is left of the running ring and ends its run.
    void completeRun();
    void endRun();
    void drawSegments(int32_t from, int32_t to);
    void drawStroke(int32_t from, int32_t to, const MSPoint& shift, uint32_t rgb, int32_t alpha, int32_t width);
    // Point `index` of the running ring's samples, taken backwards while erasing.
    MSPoint pointAt(int32_t index) const;
    void markSurfaceDirty();

    PRBasic<GdiBitmap> surface;
    PRBasic<RImageSprite> sprite;
    ZnArray<ZnKringelData> rings;
    MSPoint size;
    int32_t flags;
    State state = kIdle;
    DWORD stepStart = 0;
    // The running ring; its id is the one the end event carries.
    PRBasic<ZnKringelData> running;
    int32_t runDuration = 0;
    int32_t segments = 0;
    int32_t drawn = 0;
};

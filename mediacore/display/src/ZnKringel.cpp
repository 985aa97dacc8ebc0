/*
 * Animates elliptical arcs on one surface that a sprite shows. Rings are kept in a list with the
 * newest at the tail, and at most one run, drawing or erasing, is active at a time. Time callbacks
 * reach time(), which works out how many segments are due and has drawSegments add the new ones;
 * endRun closes the run and may start the next. The show and hide calls first finish the active
 * run through completeRun, so a new run begins from the idle state.
 */
#include <mediacore/ZnKringel.h>

#include <mediacore/DisplayNotify.h>

#include <corelib/RCallback.h>

#include <platform/Clock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr int32_t kEraseWidening = 2;

// Segments of a ring: one sample step of atan(1 / r) radians, as
// GdiBitmap::arc walks a circle, r the larger radius.
int32_t segmentCount(const ZnKringelData& ring)
{
    // For radii of 100 a step is atan(0.01), about 0.01 radians, so a full turn of 6.283 needs 629
    // segments. Radii of zero give a step of a quarter turn, not a division by zero. The cap is
    // applied while the value is still a double, so the cast cannot overflow.
    const double sweep = std::abs(ring.end - ring.start) * kRadiansPerDegree;
    if (!std::isfinite(sweep) || sweep == 0.0)
        return 0;
    const double step = std::atan2(1.0, static_cast<double>(std::max(ring.radii.x, ring.radii.y)));
    return static_cast<int32_t>(std::min(std::ceil(sweep / step), static_cast<double>(kKringelMaxSegments)));
}

MSPoint shifted(MSPoint p, const MSPoint& by)
{
    p += by;
    return p;
}

uint32_t rgbOf(Color32 c)
{
    return c.get() & 0x00FFFFFF;
}

} // namespace

ZnKringelData::ZnKringelData(const MSPoint& c, const MSPoint& r, Color32 col, double s, double e, int32_t ringId,
                             int32_t ms, int32_t w, Color32 col2, const MSPoint& off)
    : centre(c), radii(r), colour(col), colour2(col2), start(s), end(e), offset(off), width(w), duration(ms), id(ringId)
{
}

ZnKringel::ZnKringel(const MSPoint& pos, const MSPoint& sz, int32_t f) : size(sz), flags(f)
{
    surface = new GdiBitmap;
    surface->setSize(size, true);
    sprite = new RImageSprite;
    sprite->setPriority(0);
    sprite->setAlpha(255);
    sprite->setOffset(pos);
    sprite->setBitmap(surface->getBitmap());
    sprite->setClickThreshold(256);
    addLayer(sprite);
    if ((flags & kKringelNoTimeCallback) == 0)
        getProducer().addCallback(RMemberCallback<ZnKringel>::create(this, &ZnKringel::cbTime));
}

ZnKringel::~ZnKringel() = default;

bool ZnKringel::cbTime(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime && param) {
        const auto* step = static_cast<TimeNotify*>(param);
        time(step->time1, step->time2);
    }
    return false;
}

void ZnKringel::showKringel(const MCString& params, int32_t id)
{
    KringelParams p;
    parseKringelParams(params, p);
    showKringel(p.centre, p.radii, p.colour, p.start, p.end, id, p.duration, p.width, p.colour2, p.offset);
}

void ZnKringel::showKringel(const MSPoint& centre, const MSPoint& radii, Color32 colour, double start, double end,
                            int32_t id, int32_t duration, int32_t width, Color32 colour2, const MSPoint& offset)
{
    showKringel(new ZnKringelData(centre, radii, colour, start, end, id, duration, width, colour2, offset));
}

void ZnKringel::showKringel(ZnKringelData* ring)
{
    // Holds a reference while the active run is completed, before the list has the ring.
    PRBasic<ZnKringelData> hold(ring);
    completeRun();
    rings.addTail(ring);
    startRun(kDrawing, ring, ring->duration);
}

void ZnKringel::hideLastKringel(int32_t id)
{
    completeRun();
    ZnKringelData* newest = rings.getElemAt(rings.getSize() - 1);
    if (!newest)
        return;
    // The new id replaces the ring's own, so the notification posted by endRun carries it; -1
    // keeps the old one.
    if (id != -1)
        newest->id = id;
    // Erasing takes half the drawing time. A duration of 1 becomes 0, which erases the ring at the
    // next time step.
    startRun(kErasingLast, newest, newest->duration / 2);
}

void ZnKringel::hideAllKringel(bool atOnce)
{
    // Leaves the state idle and `running` null, so clearing the list below cannot take a ring away
    // from an active run.
    completeRun();
    if (atOnce) {
        rings.clearAll();
        surface->setFillColor(0, 0);
        surface->rect(0, 0, size.x, size.y);
        markSurfaceDirty();
        return;
    }
    // Rings go one after another, newest first, with 1 ms each; endRun starts the run for the next
    // one.
    if (ZnKringelData* newest = rings.getElemAt(rings.getSize() - 1))
        startRun(kErasingAll, newest, 1);
}

void ZnKringel::startRun(State newState, ZnKringelData* ring, int32_t duration)
{
    state = newState;
    running = ring;
    runDuration = duration;
    segments = segmentCount(*ring);
    drawn = 0;
    stepStart = GetTickCount();
}

void ZnKringel::time(int32_t, int32_t now)
{
    if (state == kIdle)
        return;
    // Unsigned subtraction stays right when the tick count wraps: a start at 0xFFFFFFFB and a
    // `now` of 5 give 10 ms.
    const DWORD elapsed = static_cast<DWORD>(now) - stepStart;
    int32_t due = segments;
    // With 629 segments over 1000 ms, 157 are due after 250 ms. The product is formed in 64 bits
    // so it cannot overflow. A duration of zero skips this and makes the whole ring due.
    if (runDuration > 0 && elapsed < static_cast<DWORD>(runDuration))
        due = static_cast<int32_t>(static_cast<int64_t>(segments) * elapsed / runDuration);
    drawSegments(drawn, due);
    if (drawn == segments)
        endRun();
}

void ZnKringel::completeRun()
{
    // A loop, because endRun starts another run while all rings are being erased. Each of those
    // passes removes one ring, so it comes to an end.
    while (state != kIdle) {
        drawSegments(drawn, segments);
        endRun();
    }
}

void ZnKringel::endRun()
{
    const State ended = state;
    // Keeps the ring alive past removeTail, since its id is still read for the notification.
    PRBasic<ZnKringelData> ring(running);
    running = nullptr;
    state = kIdle;
    // The erased ring is the tail: an erasing run starts on the newest ring, and showKringel
    // completes the run before adding another.
    if (ended != kDrawing)
        rings.removeTail();
    if (ended != kErasingAll) {
        getProducer().postCallback(kMsgPlayEnded, new PlayNotify(this, ring->id, 0, 0, 0));
        return;
    }
    if (ZnKringelData* newest = rings.getElemAt(rings.getSize() - 1))
        startRun(kErasingAll, newest, 1);
}

MSPoint ZnKringel::pointAt(int32_t index) const
{
    const ZnKringelData& ring = *running;
    const double share = segments > 0 ? static_cast<double>(index) / segments : 0.0;
    const double sweep = ring.end - ring.start;
    // Drawing goes from start to end, erasing from the end back. For 0 to 90 degrees in 4
    // segments, index 1 is 22.5 when drawing and 67.5 when erasing. The minus sign on the y radius
    // below makes angles grow counter-clockwise although y points down.
    const double degrees = state == kDrawing ? ring.start + sweep * share : ring.end - sweep * share;
    const double t = degrees * kRadiansPerDegree;
    return MSPoint(ring.centre.x + static_cast<int32_t>(std::lround(ring.radii.x * std::cos(t))),
                   ring.centre.y + static_cast<int32_t>(std::lround(-ring.radii.y * std::sin(t))));
}

void ZnKringel::drawStroke(int32_t from, int32_t to, const MSPoint& shift, uint32_t rgb, int32_t alpha, int32_t width)
{
    surface->setColor(rgb, alpha);
    // Starts at the point where the previous step stopped, so strokes drawn in separate time steps
    // join without a gap.
    const MSPoint first = shifted(pointAt(from), shift);
    surface->move(first.x, first.y);
    for (int32_t i = from + 1; i <= to; ++i) {
        const MSPoint p = shifted(pointAt(i), shift);
        surface->line(p.x, p.y, width);
    }
}

void ZnKringel::drawSegments(int32_t from, int32_t to)
{
    if (to <= from)
        return;
    const ZnKringelData& ring = *running;
    const bool shadow = ring.colour2.getA() != 0;
    if (state == kDrawing) {
        // The offset copy comes first so that the ring itself lies on top of it. An alpha of 0 in
        // colour2 means there is no such copy, neither here nor when erasing.
        if (shadow)
            drawStroke(from, to, ring.offset, rgbOf(ring.colour2), ring.colour2.getA(), ring.width);
        drawStroke(from, to, MSPoint(), rgbOf(ring.colour), ring.colour.getA(), ring.width);
    } else {
        // Erasing uses a stroke wider than the drawn one, to cover its edges too.
        const int32_t wider = ring.width + kEraseWidening;
        if (shadow)
            drawStroke(from, to, ring.offset, 0, 0, wider);
        drawStroke(from, to, MSPoint(), 0, 0, wider);
    }
    drawn = to;
    markSurfaceDirty();
}

void ZnKringel::markSurfaceDirty()
{
    // The sprite shows the surface in place: its pixels changed.
    const MSPoint pos = sprite->getOffset();
    addOddDirty(MSRect(pos, shifted(pos, size)));
}

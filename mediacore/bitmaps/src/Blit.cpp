// RBitmap::blit: clamps, clips or rejects the rectangles, and hands the area
// to the row of the (source, target, alpha) entry of the dispatch table; and
// the public row and column replicators.

#include <mediacore/RBitmap.h>

#include "BlitDriver.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// What a scaled request on a table entry does.
enum class Scaled : uint8_t {
    // A request whose source and target sizes differ draws nothing.
    Nothing,
    AsUnscaled,      // the unscaled row with the target size, cut to the source bitmap
    Doubling,        // alpha 255: each axis unscaled or doubled
    FreeRatio,       // any ratio: rounded line map, float-stepped columns
    OnePixelPerLine, // each target line repeats the source pixel at the line's start
};

// Marks a table entry without a row for the requested alpha; nothing is drawn then.
constexpr int kNone = -1;

// One supported pair of format ids, with the rows for its alpha ranges and its behaviour when the
// sizes differ.
struct Rule {
    uint8_t source;
    uint8_t target;
    int opaque;  // row for alpha 255 (and for every alpha when `always`)
    int blend;   // row for alpha 1..254, or kNone
    bool always; // the opaque row runs at alpha 0 too
    Scaled scaled;
};

// Turns a row into an int so that the table can hold kNone in the same field.
constexpr int r(Row row)
{
    return static_cast<int>(row);
}

// Each pair appears once, so the order of the entries does not affect the result. The pair 5 to 5
// is absent because blit serves it through copy. A kNone blend with `always` set means that the
// opaque row serves every alpha; without `always`, alpha 1..254 draws nothing.
constexpr Rule kRules[] = {
    {6, 6, r(Row::Copy16), r(Row::Blend565), false, Scaled::Doubling},
    {8, 6, r(Row::Copy16), r(Row::Blend565), false, Scaled::Doubling},
    {18, 6, r(Row::Conv555To565), r(Row::Blend555To565), false, Scaled::Nothing},
    {18, 18, r(Row::Copy16), r(Row::Copy16), false, Scaled::AsUnscaled},
    {7, 6, r(Row::Pixel565), r(Row::Pixel565), false, Scaled::FreeRatio},
    {9, 6, r(Row::Pixel565), r(Row::Pixel565), false, Scaled::FreeRatio},
    {19, 6, r(Row::Pixel555To565), r(Row::Pixel555To565), false, Scaled::AsUnscaled},
    {15, 6, r(Row::Pixel565), r(Row::Pixel565), false, Scaled::AsUnscaled},
    {17, 6, r(Row::Pixel565), r(Row::Pixel565), false, Scaled::AsUnscaled},
    {15, 18, r(Row::Pixel565To555), r(Row::Pixel565To555), false, Scaled::AsUnscaled},
    {14, 6, r(Row::Copy16), r(Row::Blend565), false, Scaled::AsUnscaled},
    {16, 6, r(Row::Copy16), r(Row::Blend565), false, Scaled::AsUnscaled},
    {14, 18, r(Row::Conv565To555), r(Row::Blend565To555), false, Scaled::AsUnscaled},
    {19, 19, r(Row::Threshold555To19), kNone, true, Scaled::AsUnscaled},
    {19, 18, r(Row::Pixel555To555), kNone, true, Scaled::AsUnscaled},
    {19, 9, r(Row::ZThreshold555To9), kNone, true, Scaled::AsUnscaled},
    {7, 19, r(Row::Threshold565To19), kNone, true, Scaled::OnePixelPerLine},
    {7, 18, r(Row::Threshold565To555), kNone, true, Scaled::AsUnscaled},
    {6, 18, r(Row::Conv565To555), kNone, true, Scaled::AsUnscaled},
    {7, 8, r(Row::ZPixel565), kNone, true, Scaled::FreeRatio},
    {19, 8, r(Row::ZPixel555), kNone, true, Scaled::AsUnscaled},
    {6, 8, r(Row::ZCopy565), r(Row::ZBlend565), false, Scaled::AsUnscaled},
    {14, 8, r(Row::ZCopy565), r(Row::ZBlend565), false, Scaled::AsUnscaled},
    {9, 8, r(Row::ZSourcePixel565), kNone, true, Scaled::AsUnscaled},
    {15, 8, r(Row::ZPixel565), r(Row::ZPixel565), false, Scaled::AsUnscaled},
    {17, 8, r(Row::ZSourcePixel565), kNone, false, Scaled::AsUnscaled},
    {20, 6, r(Row::Masked565), kNone, false, Scaled::AsUnscaled},
    {21, 6, r(Row::Invert565), kNone, true, Scaled::AsUnscaled},
    {5, 6, r(Row::Pixel32To565), r(Row::Pixel32To565), false, Scaled::AsUnscaled},
    {4, 6, r(Row::Conv24To565), kNone, false, Scaled::AsUnscaled},
    {6, 4, r(Row::Conv565To24), r(Row::Blend565To24), false, Scaled::AsUnscaled},
    {7, 4, r(Row::Pixel565To24), r(Row::Pixel565To24), false, Scaled::AsUnscaled},
    {18, 4, r(Row::Conv555To24), r(Row::Blend555To24), false, Scaled::AsUnscaled},
    {19, 4, r(Row::Pixel555To24), r(Row::Pixel555To24), false, Scaled::AsUnscaled},
    {4, 4, r(Row::Copy24), r(Row::Blend24), false, Scaled::AsUnscaled},
    {5, 4, r(Row::Pixel32To24), r(Row::Pixel32To24), false, Scaled::FreeRatio},
};

const Rule* findRule(uint16_t source, uint16_t target)
{
    for (const Rule& rule : kRules) {
        if (rule.source == source && rule.target == target)
            return &rule;
    }
    return nullptr;
}

void describeFormat(const char* role, const GfxFormat& f)
{
    DMSG("    %s: c %d/%d, a %d/%d (0x%04x), z %d/%d (0x%04x), interleave %d,%d,%d,0x%04x, align %d, pack %d,%d,%d,%d\n",
         role, f.getColorDepth(), f.getColorBits(), f.getAlphaDepth(), f.getAlphaBits(), f.getAlphaMode(),
         f.getZBufferDepth(), f.getZBufferBits(), f.getZBufferMode(), f.getColorInterleave(), f.getAlphaInterleave(),
         f.getZBufferInterleave(), f.getStruct(), static_cast<int>(f.getAlign()), f.getColorPack(), f.getAlphaPack(),
         f.getZBufferPack(), f.getGlobalPack());
}

void warnNotImplemented(const GfxFormat& source, const GfxFormat& target)
{
    WMSG("(RBitmap::blit) not implemented blit");
    describeFormat("source", source);
    describeFormat("destination", target);
}

// Target line i of an extent t reads source line (or column) from + m(i).
// Free ratio: lines round (s - 1) x i / (t - 1); columns truncate a float sum
// of steps (s - 1) / t.
std::vector<int32_t> freeRatioLines(int32_t from, int32_t s, int32_t t)
{
    // First and last target line hit the first and last source line. Example: s 3 and t 5 give the
    // offsets 0, 1, 1, 2, 2. A single target line takes the first source line, which also avoids
    // dividing by t - 1 = 0.
    std::vector<int32_t> out(static_cast<size_t>(t));
    for (int32_t i = 0; i < t; ++i)
        out[size_t(i)] = from + (t == 1 ? 0 : static_cast<int32_t>(std::floor(double(s - 1) * i / (t - 1) + 0.5)));
    return out;
}

std::vector<int32_t> freeRatioColumns(int32_t from, int32_t s, int32_t t)
{
    std::vector<int32_t> out(static_cast<size_t>(t));
    // Dividing by t rather than t - 1 makes columns differ from lines. Example: s 3 and t 5 give a
    // step of 0.4, sums 0, 0.4, 0.8, 1.2, 1.6 and offsets 0, 0, 0, 1, 1, so the last source column
    // is not reached.
    const float step = static_cast<float>(s - 1) / static_cast<float>(t);
    float sum = 0.0f;
    for (int32_t k = 0; k < t; ++k) {
        out[size_t(k)] = from + static_cast<int32_t>(sum);
        sum += step;
    }
    return out;
}

// Doubling: an unscaled axis (t == s) maps straight, a doubled one
// (t in 2s - 1 .. 2s + 1) takes each source pixel twice, the last one for an
// odd extra; any other ratio gives false.
bool doublingMap(int32_t from, int32_t s, int32_t t, std::vector<int32_t>& out)
{
    // For s 4 the range is 7 to 9: t 7 gives 0, 0, 1, 1, 2, 2, 3 and t 9 gives 0, 0, 1, 1, 2, 2,
    // 3, 3, 3. The test t != s matters for s 1, whose range 1 to 3 would otherwise take in the
    // unscaled case.
    const bool doubled = t >= 2 * s - 1 && t <= 2 * s + 1 && t != s;
    if (t != s && !doubled)
        return false;
    out.resize(size_t(t));
    for (int32_t i = 0; i < t; ++i)
        out[size_t(i)] = from + (doubled ? std::min(i / 2, s - 1) : i);
    return true;
}

// Keeps the source size beside the area, because the area's w and h hold the target size and the
// ratio needs both.
struct ScaledRequest {
    BlitArea area; // target point, source point, target size
    int32_t sourceW = 0;
    int32_t sourceH = 0;
};

// The offsets and size of the part of an area's target rectangle inside the
// normalized `part`; false when they share no pixel.
bool partOf(const BlitArea& area, const MSRect& part, BlitArea& cut)
{
    // The far edges are added in 64 bits so that position plus size cannot overflow. Example: an
    // area at tx 10 with w 20 and a part from 15 to 50 give the offset 5 and the width 15.
    const int64_t x1 = std::max<int64_t>(part.x1, area.tx);
    const int64_t y1 = std::max<int64_t>(part.y1, area.ty);
    const int64_t x2 = std::min<int64_t>(part.x2, int64_t(area.tx) + area.w);
    const int64_t y2 = std::min<int64_t>(part.y2, int64_t(area.ty) + area.h);
    if (x2 <= x1 || y2 <= y1)
        return false;
    // tx and ty of the cut are offsets from the area's corner, not bitmap coordinates; its source
    // point stays unused.
    cut = BlitArea{int32_t(x1 - area.tx), int32_t(y1 - area.ty), 0, 0, int32_t(x2 - x1), int32_t(y2 - y1)};
    return true;
}

// Cuts an unscaled area to `part`.
bool cutUnscaled(BlitArea& area, const MSRect& part)
{
    BlitArea cut;
    if (!partOf(area, part, cut))
        return false;
    // One target pixel is one source pixel here, so both points move by the same offset.
    area = BlitArea{area.tx + cut.tx, area.ty + cut.ty, area.sx + cut.tx, area.sy + cut.ty, cut.w, cut.h};
    return true;
}

// Cuts a resampled area and its map, made for the whole area, to `part`: each
// target pixel keeps the source pixel the whole area gives it.
bool cutScaled(BlitArea& area, SourceMap& map, const MSRect& part)
{
    BlitArea cut;
    if (!partOf(area, part, cut))
        return false;
    // The tail is erased first while `from` still counts from the original start. Example: 0, 0,
    // 1, 1, 2 with from 1 and n 3 becomes 0, 1, 1.
    const auto keep = [](std::vector<int32_t>& v, int32_t from, int32_t n) {
        v.erase(v.begin() + from + n, v.end());
        v.erase(v.begin(), v.begin() + from);
    };
    // An empty map stands for an axis without resampling, which needs only the moved source point
    // below.
    if (!map.lines.empty())
        keep(map.lines, cut.ty, cut.h);
    if (!map.columns.empty())
        keep(map.columns, cut.tx, cut.w);
    // One pixel per line repeats the area's first source column.
    const int32_t sx = map.onePixel ? area.sx : area.sx + cut.tx;
    area = BlitArea{area.tx + cut.tx, area.ty + cut.ty, sx, area.sy + cut.ty, cut.w, cut.h};
    return true;
}

// Works out the source map for the whole target area and cuts it to `part` last. Building the map
// from the cut area would change the ratio, and a partial redraw would then no longer match the
// full picture.
void runScaled(RBitmap& target, const RBitmap& source, const Rule& rule, RowFn row, const ScaledRequest& q,
               const MSRect& part, uint32_t alpha, uint16_t z)
{
    BlitArea area = q.area;
    SourceMap map;
    switch (rule.scaled) {
    case Scaled::Nothing:
        return;
    case Scaled::AsUnscaled: {
        // Only what lies inside the source bitmap is drawn.
        const MSPoint size = source.getBitmapSize();
        // The source rectangle's size is ignored; only its corner counts. Example: a target width
        // of 60 from sx 10 in a bitmap 50 pixels wide draws 40 columns.
        area.w = std::min(area.w, size.x - area.sx);
        area.h = std::min(area.h, size.y - area.sy);
        if (area.w < 1 || area.h < 1)
            return;
        break;
    }
    case Scaled::Doubling:
        // Both axes have to qualify on their own, so doubling only the width is possible. Another
        // ratio on either axis, or an alpha below 255, draws nothing.
        if (alpha != 255 || !doublingMap(area.sy, q.sourceH, area.h, map.lines)
            || !doublingMap(area.sx, q.sourceW, area.w, map.columns))
            return;
        break;
    case Scaled::FreeRatio:
        // The map vectors get one entry per target line and column; blit has already made sure
        // that both sizes are at least 1.
        map.lines = freeRatioLines(area.sy, q.sourceH, area.h);
        map.columns = freeRatioColumns(area.sx, q.sourceW, area.w);
        break;
    case Scaled::OnePixelPerLine:
        // Target lines past the source rectangle have no source pixel.
        area.h = std::min(area.h, q.sourceH);
        map.onePixel = true;
        break;
    }
    if (cutScaled(area, map, part))
        runRows(target, source, row, area, map, alpha, z);
}

// A rectangle of a scaled request lies inside its bitmap (x2 and y2 may reach
// the size).
bool inside(const MSRect& r, const MSPoint& size)
{
    return r.x1 >= 0 && r.y1 >= 0 && r.x2 <= size.x && r.y2 <= size.y;
}

} // namespace

void RBitmap::blit(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect, int32_t alpha, float z)
{
    // Without a part, the whole target rectangle is drawn. It is normalized because the cutting
    // expects the minimum corner first.
    blit(targetRect, source, sourceRect, alpha, z, MSRect(targetRect).normalize());
}

// The common path of the blits: it settles the area, then the table entry, then the row. `part`
// limits what is drawn, in target coordinates, without moving or rescaling the picture.
void RBitmap::blit(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect, int32_t alpha, float z,
                   const MSRect& part)
{
    if (!source || source->format.stdGfxFormat == 0 || !source->isCreated())
        return;
    const MSRect within = MSRect(part).normalize();
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    const uint16_t depth = compressDepth(z);
    MSRect t = targetRect;
    MSRect s = sourceRect;
    t.normalize();
    s.normalize();
    // Decided on the normalized rectangles, so swapped corners alone neither scale nor mirror.
    const bool scaled = t.getW() != s.getW() || t.getH() != s.getH();
    BlitArea area{t.x1, t.y1, s.x1, s.y1, s.getW(), s.getH()};
    ScaledRequest request;
    if (!scaled) {
        // An unscaled request is clipped to both bitmaps and then to the part; the source point
        // follows each cut.
        if (!clipUnscaled(area, getBitmapSize(), source->getBitmapSize()) || !cutUnscaled(area, within))
            return;
    } else {
        // A scaled request is not clipped: if either rectangle leaves its bitmap or is empty,
        // nothing is drawn. That keeps the source positions of the free-ratio and doubling maps
        // inside the source bitmap.
        if (!inside(t, getBitmapSize()) || !inside(s, source->getBitmapSize()) || t.getW() < 1 || t.getH() < 1
            || s.getW() < 1 || s.getH() < 1)
            return;
        area.w = t.getW();
        area.h = t.getH();
        BlitArea cut;
        // Only tests whether the part meets the target at all. The area stays whole in the
        // request, because runScaled needs its full size for the source map.
        if (!partOf(area, within, cut))
            return;
        request = ScaledRequest{area, s.getW(), s.getH()};
    }
    // Set before the format and alpha checks, so a request that passes the geometry tests marks
    // the bitmap even when no pixel is written afterwards.
    markChanged();
    const uint16_t from = source->format.stdGfxFormat;
    const uint16_t to = format.stdGfxFormat;
    if (from == 1 || to == 1)
        return;
    if (from == 5 && to == 5) {
        // Handled by copy, which cannot blend, so only alpha 255 draws. A scaled request is copied
        // at target size from the source corner. The unscaled area has already been cut to the
        // part, so only the scaled one is cut here.
        if (a == 255 && (!scaled || cutUnscaled(area, within)))
            copy(MSRect(area.tx, area.ty, area.tx + area.w, area.ty + area.h), source,
                 MSRect(area.sx, area.sy, area.sx + area.w, area.sy + area.h));
        return;
    }
    const Rule* rule = findRule(from, to);
    if (!rule) {
        warnNotImplemented(source->format, format);
        return;
    }
    // A globally packed block has no addressable lines.
    if (!hasPixels() || !source->hasPixels())
        return;
    // Examples: alpha 128 takes Blend565 for 6 to 6 and nothing for 4 to 6; alpha 0 still runs the
    // opaque row for 19 to 19, whose entry sets `always`, and nothing for 6 to 6.
    const int rowIndex = a == 255 || rule->always ? rule->opaque : a > 0 ? rule->blend : kNone;
    if (rowIndex == kNone)
        return;
    const RowFn row = rowFunction(static_cast<Row>(rowIndex));
    // An unscaled area goes out with an empty map, so lines and columns are read one to one.
    if (scaled)
        runScaled(*this, *source, *rule, row, request, within, a, depth);
    else
        runRows(*this, *source, row, area, SourceMap{}, a, depth);
}

namespace {

// A replicator's area: the target part inside the target bitmap, with the
// source line (row) or source column (column) inside the source bitmap.
bool clipReplicated(const RBitmap& target, const RBitmap& source, bool column, BlitArea& a)
{
    const MSPoint ts = target.getBitmapSize();
    const MSPoint ss = source.getBitmapSize();
    // Negative positions are refused as a whole rather than clipped; only the far edges are cut.
    if (a.tx < 0 || a.ty < 0 || a.sx < 0 || a.sy < 0)
        return false;
    a.w = std::min(a.w, ts.x - a.tx);
    a.h = std::min(a.h, ts.y - a.ty);
    // Along the replicated direction only the target limits the size; across it the source does
    // too. Example: a row read from x 5 of a source 8 pixels wide is at most 3 pixels wide, but
    // may be repeated over any number of target lines.
    if (column) {
        a.h = std::min(a.h, ss.y - a.sy);
        if (a.sx >= ss.x)
            return false;
    } else {
        a.w = std::min(a.w, ss.x - a.sx);
        if (a.sy >= ss.y)
            return false;
    }
    return a.w >= 1 && a.h >= 1;
}

// Common body of the public replicators. A row replicator repeats one source line downwards, a
// column replicator repeats one source pixel across each line. The format pair is fixed by the
// caller, so no rule is looked up and nothing is scaled.
void replicate(RBitmap& target, RBitmap* source, bool column, Row row, uint16_t from, uint16_t to,
               const MSPoint& tp, const MSPoint& sp, const MSPoint& size, uint32_t alpha)
{
    if (!source || !source->hasPixels() || !target.hasPixels())
        return;
    // The row function reads and writes raw pixels of one particular layout, so both format ids
    // have to match exactly; otherwise only a warning is logged.
    if (source->getFormat().stdGfxFormat != from || target.getFormat().stdGfxFormat != to) {
        warnNotImplemented(source->getFormat(), target.getFormat());
        return;
    }
    BlitArea area{tp.x, tp.y, sp.x, sp.y, size.x, size.y};
    if (!clipReplicated(target, *source, column, area))
        return;
    SourceMap map;
    // For a column each target line repeats its own source pixel at sx. For a row the line map
    // holds sy for every target line, so all of them read the same source line.
    if (column)
        map.onePixel = true;
    else
        map.lines.assign(size_t(area.h), area.sy);
    // The depth is 0 because a replicator has no depth argument.
    runRows(target, *source, rowFunction(row), area, map, alpha, 0);
    target.setChanged(true);
}

} // namespace

void RBitmap::blit_row_hicolor_hicolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size)
{
    replicate(*this, src, false, Row::Copy16, 6, 6, tp, sp, size, 255);
}

void RBitmap::blit_column_hicolor_hicolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size)
{
    replicate(*this, src, true, Row::Copy16, 6, 6, tp, sp, size, 255);
}

void RBitmap::blit_row_hicolor_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                             const MSPoint& size, uint8_t alpha)
{
    // Unlike in blit, alpha does not choose the row: 0 and 255 go through Blend565 like the values
    // between.
    replicate(*this, src, false, Row::Blend565, 6, 6, tp, sp, size, alpha);
}

void RBitmap::blit_column_hicolor_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, true, Row::Blend565, 6, 6, tp, sp, size, alpha);
}

void RBitmap::blit_row_hicoloralpha_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                  const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, false, Row::Pixel565Blend, 7, 6, tp, sp, size, alpha);
}

void RBitmap::blit_column_hicoloralpha_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                     const MSPoint& size, uint8_t alpha)
{
    // Takes source format 7, which carries alpha of its own, so the row gets both the pixel's
    // alpha and the one passed here.
    replicate(*this, src, true, Row::Pixel565, 7, 6, tp, sp, size, alpha);
}

void RBitmap::blit_row_hicolor_hicolor15(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size)
{
    // The target is format 18, so each repeated pixel is converted from 565 to 555 on the way.
    replicate(*this, src, false, Row::Conv565To555, 6, 18, tp, sp, size, 255);
}

void RBitmap::blit_column_hicolor_hicolor15(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size)
{
    replicate(*this, src, true, Row::Conv565To555, 6, 18, tp, sp, size, 255);
}

void RBitmap::blit_row_hicolor_hicolor15_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                               const MSPoint& size, uint8_t alpha)
{
    // Converts and blends in one row, since the target already holds 555 pixels.
    replicate(*this, src, false, Row::Blend565To555, 6, 18, tp, sp, size, alpha);
}

void RBitmap::blit_column_hicolor_hicolor15_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                  const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, true, Row::Blend565To555, 6, 18, tp, sp, size, alpha);
}

void RBitmap::blit_row_truecolor_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size)
{
    // Formats 4 to 4 need the 3-byte row; the 16-bit Copy16 would use the wrong pixel size.
    replicate(*this, src, false, Row::Copy24, 4, 4, tp, sp, size, 255);
}

void RBitmap::blit_column_truecolor_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                              const MSPoint& size)
{
    replicate(*this, src, true, Row::Copy24, 4, 4, tp, sp, size, 255);
}

void RBitmap::blit_row_truecolor_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                 const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, false, Row::Blend24, 4, 4, tp, sp, size, alpha);
}

void RBitmap::blit_column_truecolor_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                    const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, true, Row::Blend24, 4, 4, tp, sp, size, alpha);
}

void RBitmap::blit_row_truecoloralpha_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                const MSPoint& size)
{
    // Uses the same row as the variant with an alpha argument; 255 adds no further transparency to
    // the pixels' own alpha.
    replicate(*this, src, false, Row::Pixel32To24, 5, 4, tp, sp, size, 255);
}

void RBitmap::blit_column_truecoloralpha_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                   const MSPoint& size)
{
    replicate(*this, src, true, Row::Pixel32To24, 5, 4, tp, sp, size, 255);
}

void RBitmap::blit_row_truecoloralpha_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                      const MSPoint& size, uint8_t alpha)
{
    replicate(*this, src, false, Row::Pixel32To24, 5, 4, tp, sp, size, alpha);
}

void RBitmap::blit_column_truecoloralpha_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                         const MSPoint& size, uint8_t alpha)
{
    // The passed alpha applies on top of the alpha stored in the 32-bit source pixels.
    replicate(*this, src, true, Row::Pixel32To24, 5, 4, tp, sp, size, alpha);
}

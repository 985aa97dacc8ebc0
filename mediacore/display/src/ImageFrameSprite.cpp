/*
 * Draws a bitmap as a resizable frame: the corners keep their size, the edges repeat one row or
 * column of the bitmap, and the centre is filled with a single colour. In a draw pass, precopy
 * compares the present placement and state with those of the last pass and adds what changed to
 * the dirty region. After that, copy draws the nine parts within each dirty piece, and postcopy
 * records the state that the next precopy compares against. Drawing and hit testing share one
 * mapping from sprite to bitmap coordinates.
 */
#include <mediacore/ImageFrameSprite.h>

#include "LayerDraw.h"
#include "PixelAlpha.h"
#include "SpriteSupport.h"

#include <corelib/RBasic.h>
#include <corelib/RCallback.h>

#include <algorithm>

namespace {

using Replicate = void (RBitmap::*)(const MSPoint&, RBitmap*, const MSPoint&, const MSPoint&);
using ReplicateAlpha = void (RBitmap::*)(const MSPoint&, RBitmap*, const MSPoint&, const MSPoint&, uint8_t);

// The border replicators by (target, source) standard format; a pair without
// plain members blends at every alpha.
struct BorderPair {
    uint16_t target;
    uint16_t source;
    Replicate row;
    Replicate column;
    ReplicateAlpha rowAlpha;
    ReplicateAlpha columnAlpha;
};

// Source format 7 has no plain members, so drawPart takes the alpha members for it even at alpha
// 255.
constexpr BorderPair kBorderPairs[] = {
    {6, 7, nullptr, nullptr, &RBitmap::blit_row_hicoloralpha_hicolor_alpha,
     &RBitmap::blit_column_hicoloralpha_hicolor_alpha},
    {6, 6, &RBitmap::blit_row_hicolor_hicolor, &RBitmap::blit_column_hicolor_hicolor,
     &RBitmap::blit_row_hicolor_hicolor_alpha, &RBitmap::blit_column_hicolor_hicolor_alpha},
    {18, 6, &RBitmap::blit_row_hicolor_hicolor15, &RBitmap::blit_column_hicolor_hicolor15,
     &RBitmap::blit_row_hicolor_hicolor15_alpha, &RBitmap::blit_column_hicolor_hicolor15_alpha},
};

// Null means the two formats cannot be combined; copy tests for this before any part is drawn,
// which is why drawPart dereferences the result unchecked.
const BorderPair* borderPair(const RBitmap& target, const RBitmap& source)
{
    for (const BorderPair& pair : kBorderPairs)
        if (pair.target == target.getFormat().stdGfxFormat && pair.source == source.getFormat().stdGfxFormat)
            return &pair;
    return nullptr;
}

// The clip rectangles count only while clipping is on; with it off in both passes, differing
// leftover rectangles are no change.
bool sameClip(const LayerCopyData& data)
{
    return data.clipOn == data.lastClipOn && (!data.clipOn || data.clip == data.lastClip);
}

} // namespace

ImageFrameSprite::ImageFrameSprite()
{
    getProducer().addCallback(
        RMemberCallback<ImageFrameSprite>::create(this, &ImageFrameSprite::cbThis, nullptr, 0, 0, -1));
}

ImageFrameSprite::~ImageFrameSprite()
{
    coverage.clear();
    PRBasic<RBitmap>::release(bitmap);
}

void ImageFrameSprite::setBitmap(RBitmap* value)
{
    // Setting the same bitmap again is ignored unless its content is marked as changed, so a
    // redrawn bitmap can be passed in once more to take effect.
    if (value == bitmap && !(value && value->isChanged()))
        return;
    bitmap = value;
    if (value) {
        // The conversion works on the caller's bitmap itself, not on a copy: it keeps the format
        // but sets all four pack values to 0.
        GfxFormat unpacked = value->getFormat();
        unpacked.setPack(0, 0, 0, 0);
        value->convertFormat(unpacked);
    }
    relayout = true;
}

void ImageFrameSprite::setBorders(int32_t l, int32_t t, int32_t r, int32_t b)
{
    if (l == left && t == top && r == right && b == bottom)
        return;
    left = l;
    top = t;
    right = r;
    bottom = b;
    relayout = true;
}

RRegion& ImageFrameSprite::getCoverage()
{
    setCoverageRect(coverage, bitmap ? MSRect(0, 0, size.x, size.y) : MSRect());
    return coverage;
}

int32_t ImageFrameSprite::getValue(int32_t id)
{
    switch (id) {
    case kValueWidth:
        return size.x;
    case kValueHeight:
        return size.y;
    default:
        return RLayer::getValue(id);
    }
}

void ImageFrameSprite::setValue(int32_t id, int32_t value)
{
    // A new size sets no relayout flag. Precopy sees it through the rectangles it builds from
    // lastSize and size, which leaves addBorderStrips free to redraw only the borders; relayout
    // would rule that out.
    if (id == kValueWidth)
        size.x = value;
    else if (id == kValueHeight)
        size.y = value;
    else
        RLayer::setValue(id, value);
}

// Asks for at least one centre pixel each way: borders of 10 and 10 need a width of 21. The sums
// are made in 64 bits, as large borders could overflow 32.
bool ImageFrameSprite::fitsBorders() const
{
    return static_cast<int64_t>(size.x) >= static_cast<int64_t>(left) + right + 1
        && static_cast<int64_t>(size.y) >= static_cast<int64_t>(top) + bottom + 1;
}

// Maps a sprite point to the bitmap pixel shown there; a bitmap must be set. With size.x 100, a
// bitmap 20 wide and borders of 5, x = 3 stays 3, any x from 5 to 94 gives 5, and x = 97 gives 97
// - 100 + 20 = 17, counted from the right edge.
MSPoint ImageFrameSprite::sourcePoint(const MSPoint& p) const
{
    const MSPoint source = bitmap->getBitmapSize();
    const LONG sx = p.x < left ? p.x : p.x < size.x - right ? left : p.x - size.x + source.x;
    const LONG sy = p.y < top ? p.y : p.y < size.y - bottom ? top : p.y - size.y + source.y;
    return MSPoint(sx, sy);
}

// Spares the centre when only the placement differs, since one colour looks the same wherever it
// lies. Returns true when the dirty region needs nothing more. Every false return comes before the
// first add, so precopy can then fall back to whole rectangles.
bool ImageFrameSprite::addBorderStrips(const LayerCopyData& data, const MSRect& last, const MSRect& now,
                                       uint8_t aNow, uint8_t aLast) const
{
    if (relayout || (bitmap && bitmap->isChanged()) || getPriority() != getLastPriority()
        || getZBufferOffset() != getLastZBufferOffset() || getAlpha() != getLastAlpha() || aNow != aLast
        || data.mode == kCollectAlways || !sameClip(data) || last.isEmpty() || now.isEmpty())
        return false;
    // The area that belongs to the centre in both passes: the overlap of the two rectangles, less
    // the borders. If it is empty, there is nothing to spare.
    const MSRect inner(std::max(last.x1, now.x1) + left, std::max(last.y1, now.y1) + top,
                       std::min(last.x2, now.x2) - right, std::min(last.y2, now.y2) - bottom);
    if (inner.isEmpty())
        return false;
    if (last == now)
        return true;
    const LONG x1 = std::min(last.x1, now.x1);
    const LONG y1 = std::min(last.y1, now.y1);
    const LONG x2 = std::max(last.x2, now.x2);
    const LONG y2 = std::max(last.y2, now.y2);
    // The strips surround inner without overlapping. With borders of 10 and a 100 by 50 sprite at
    // the origin widened to 120, inner is x 10 to 90, y 10 to 40; the strips are the top (0, 0,
    // 120, 10), left (0, 10, 10, 40), right (90, 10, 120, 40) and bottom (0, 40, 120, 50).
    for (const MSRect& strip : {MSRect(x1, y1, x2, inner.y1), MSRect(x1, inner.y1, inner.x1, inner.y2),
                                MSRect(inner.x2, inner.y1, x2, inner.y2), MSRect(x1, inner.y2, x2, y2)})
        if (!strip.isEmpty())
            data.dirty->add(strip);
    return true;
}

void ImageFrameSprite::precopy(LayerCopyData* data)
{
    if (data->mode == kCollectAll || (getHints() & kHintNoPrecopy) || !data->dirty)
        return;
    const uint8_t aNow = alphaProduct(getAlpha(), data->alpha);
    const uint8_t aLast = alphaProduct(getLastAlpha(), data->lastAlpha);
    // Empty when the last pass had no bitmap or too small a size, as nothing then needs erasing.
    const MSRect last = drawn ? clippedTo(MSRect(data->lastOffset.x, data->lastOffset.y,
                                                 data->lastOffset.x + lastSize.x, data->lastOffset.y + lastSize.y),
                                          data->lastClipOn, data->lastClip)
                              : MSRect();
    // Empty without a bitmap, so the test for an empty rectangle further down also guards the use
    // of bitmap after it.
    const MSRect now = bitmap && fitsBorders()
                           ? clippedTo(MSRect(data->offset.x, data->offset.y, data->offset.x + size.x,
                                              data->offset.y + size.y),
                                       data->clipOn, data->clip)
                           : MSRect();
    if (addBorderStrips(*data, last, now, aNow, aLast))
        return;
    // The old place is added only if the sprite was visible there and has since moved, resized or
    // vanished. If it merely changed in place, adding the new rectangle covers the old one.
    if (aLast != 0 && !last.isEmpty() && (last != now || aNow == 0))
        data->dirty->add(last);
    if (aNow == 0 || now.isEmpty())
        return;
    if (data->mode == kCollectAlways || last != now || relayout || bitmap->isChanged()
        || getPriority() != getLastPriority() || getZBufferOffset() != getLastZBufferOffset() || aNow != aLast)
        data->dirty->add(now);
}

void ImageFrameSprite::copy(LayerCopyData* data)
{
    if (!bitmap || !bitmap->isCreated() || !data->target || !data->dirty)
        return;
    const uint8_t alpha = alphaProduct(getAlpha(), data->alpha);
    if (alpha == 0 || !fitsBorders())
        return;
    if (!borderPair(*data->target, *bitmap)) {
        WMSG("(ImageFrameSprite::copy) no border drawing from format %u into format %u",
             static_cast<unsigned>(bitmap->getFormat().stdGfxFormat),
             static_cast<unsigned>(data->target->getFormat().stdGfxFormat));
        return;
    }
    // The first pixel inside the top left corner supplies the colour of the whole centre. In a
    // format with alpha, that pixel's own alpha is combined with the layer's.
    const MSPoint centre(left, top);
    const uint32_t centreColour = bitmap->getPixel(centre);
    const uint8_t centreAlpha = bitmap->getFormat().getAlphaDepth() != 0
                                    ? alphaProduct(pixelAlpha(*bitmap, centre), alpha)
                                    : alpha;
    const MSPoint o = data->offset;
    // Four edges bound three columns: offset 10, width 100 and borders of 5 give 10, 15, 105 and
    // 110. The rows work alike, and fitsBorders keeps the edges in ascending order.
    const LONG xs[4] = {o.x, o.x + left, o.x + size.x - right, o.x + size.x};
    const LONG ys[4] = {o.y, o.y + top, o.y + size.y - bottom, o.y + size.y};
    const RRegion& dirty = *data->dirty;
    for (LONG i = 0; i < dirty.getSize(); ++i) {
        const MSRect area = clippedTo(dirty[i], data->clipOn, data->clip);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                MSRect part;
                part.overlapRect(MSRect(xs[column], ys[row], xs[column + 1], ys[row + 1]), area);
                if (!part.isEmpty())
                    drawPart(*data, part, column, row, alpha, centreColour, centreAlpha);
            }
    }
}

// Draws a piece that must lie within one of the nine cells, as one source point stands for all of
// it. The part comes in the layer's coordinates; only the rectangle placed on the target is moved
// by targetShift.
void ImageFrameSprite::drawPart(const LayerCopyData& data, const MSRect& part, int column, int row, uint8_t alpha,
                                uint32_t centreColour, uint8_t centreAlpha) const
{
    RBitmap* target = data.target;
    MSRect placed = part;
    placed.move(data.targetShift);
    if (column == 1 && row == 1) {
        target->fillArea(placed, centreColour, centreAlpha, data.zOffset);
        return;
    }
    const MSPoint from = sourcePoint(MSPoint(part.x1 - data.offset.x, part.y1 - data.offset.y));
    const MSPoint at(placed.x1, placed.y1);
    const MSPoint extent(part.getW(), part.getH());
    // Within a corner the mapping is a plain shift, so source and target have the same extent and
    // nothing is scaled.
    if (column != 1 && row != 1) {
        target->blit(placed, bitmap, MSRect(from.x, from.y, from.x + extent.x, from.y + extent.y), alpha,
                     data.zOffset);
        return;
    }
    // Top and bottom repeat the column x = left across the width, left and
    // right the row y = top down the height.
    const BorderPair& pair = *borderPair(*target, *bitmap);
    const bool columnWise = column == 1;
    if (alpha == 255 && pair.row)
        (target->*(columnWise ? pair.column : pair.row))(at, bitmap, from, extent);
    else
        (target->*(columnWise ? pair.columnAlpha : pair.rowAlpha))(at, bitmap, from, extent, alpha);
}

// Must run after copy: it clears the change marks that precopy reads and keeps the size, and
// whether the sprite could be drawn, for the next comparison.
void ImageFrameSprite::postcopy(LayerCopyData* data)
{
    lastSize = size;
    drawn = bitmap && fitsBorders();
    if (bitmap)
        bitmap->setChanged(false);
    relayout = false;
    RLayer::postcopy(data);
}

bool ImageFrameSprite::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgHitTest)
        return false;
    auto* hit = static_cast<MouseNotify*>(param);
    int32_t a = 0;
    // Hit coordinates count from the sprite's own corner; a point outside it, or a sprite without
    // a created bitmap, keeps alpha 0.
    if (hit && bitmap && bitmap->isCreated() && hit->x >= 0 && hit->x < size.x && hit->y >= 0 && hit->y < size.y)
        a = pixelAlpha(*bitmap, sourcePoint(MSPoint(hit->x, hit->y)));
    // The layer's alpha scales the pixel's before the threshold test: 128 and 200 give 25600 / 255
    // = 100.
    a = getAlpha() * a / 255;
    setHitResult(result, hit, a >= getClickThreshold() ? this : nullptr);
    return true;
}

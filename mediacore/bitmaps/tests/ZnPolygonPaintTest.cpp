/*
 * Paints polygons into small bitmaps and compares which pixels were set. outline() builds a
 * polygon from its corners, the closing edge from last to first being implied, and row() turns a
 * bitmap row into text. Two fills are compared: paintProcessed() applies offset and zoom and
 * includes the right border column, while paint() uses the stored points and leaves that column
 * out.
 */
#include <mediacore/RBitmap.h>
#include <mediacore/ZnPolygon.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

namespace {

PRBasic<ZnPolygon> outline(std::initializer_list<ZnPoint> points)
{
    PRBasic<ZnPolygon> p = new ZnPolygon();
    for (const ZnPoint& point : points)
        p->insertPointTail(point);
    return p;
}

// The columns of row y whose 5-6-5 pixel is not 0, as a string of 0 and 1.
std::string row(const RBitmap& b, int32_t y)
{
    std::string out;
    for (int32_t x = 0; x < b.getBitmapSize().x; ++x)
        out += word(b, x, y) ? '1' : '0';
    return out;
}

TEST(ZnPolygonPaint, ProcessedFillIncludesTheRightColumn)
{
    // The edges are at x = 2 and x = 5: the processed fill sets columns 2 to 5, the stored one 2
    // to 4. Both leave out the bottom row, y = 4.
    PRBasic<ZnPolygon> rect = outline({{2, 1}, {5, 1}, {5, 4}, {2, 4}});
    auto processed = makeBitmap(6, 8, 6);
    rect->paintProcessed(processed.get(), ZnPoint(), 0xFFFFFF, 255);
    auto stored = makeBitmap(6, 8, 6);
    rect->paint(stored.get(), ZnPoint(), 0xFFFFFF, 255);
    for (int32_t y = 0; y < 6; ++y) {
        const bool covered = y >= 1 && y <= 3;
        EXPECT_EQ(row(*processed, y), covered ? "00111100" : "00000000") << y;
        EXPECT_EQ(row(*stored, y), covered ? "00111000" : "00000000") << y;
    }
    EXPECT_EQ(word(*processed, 2, 1), 0xFFFF);
}

TEST(ZnPolygonPaint, TransformAndPositionPlaceTheFill)
{
    PRBasic<ZnPolygon> rect = outline({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    rect->setZoom(2.0);
    rect->setOffset(ZnPoint(1, 0));
    auto b = makeBitmap(18, 10, 3);
    // The offset comes before the zoom: x = 0 gives (0 + 1) * 2 - 1 = 1 and x = 2 gives (2 + 1) *
    // 2 - 1 = 5. Zooming first would give 0 to 4.
    rect->paintProcessed(b.get(), ZnPoint(-1, 0), 0xFFFFFF, 255);
    EXPECT_EQ(row(*b, 0), "0111110000") << "x from 1 to 5 after offset, zoom and position";
    // Painted over the first fill, which has to remain. The stored x from 0 to 2 moves to 7 to 9,
    // and without the right column 7 and 8 are set.
    rect->paint(b.get(), ZnPoint(7, 0), 0x0000FF, 255);
    EXPECT_EQ(row(*b, 1), "0111110110") << "the stored outline ignores the transform";
}

TEST(ZnPolygonPaint, EdgesOutsideTheBitmapCountAtItsBorders)
{
    // Fills run between pairs of crossings, so dropping the ones at -5 and 20 would leave the rows
    // empty.
    PRBasic<ZnPolygon> wide = outline({{-5, 0}, {20, 0}, {20, 2}, {-5, 2}});
    auto b = makeBitmap(6, 6, 3);
    wide->paintProcessed(b.get(), ZnPoint(), 0xFFFFFF, 255);
    EXPECT_EQ(row(*b, 1), "111111");
    auto c = makeBitmap(6, 6, 3);
    wide->paint(c.get(), ZnPoint(), 0xFFFFFF, 255);
    EXPECT_EQ(row(*c, 1), "111111");
}

TEST(ZnPolygonPaint, RowsOfMoreThanAHundredCrossings)
{
    // 60 teeth pointing up from a base: row 5 crosses 120 edges.
    PRBasic<ZnPolygon> comb = new ZnPolygon();
    comb->insertPointTail(ZnPoint(0, 12));
    for (int i = 0; i < 60; ++i) {
        // Each tooth is 6 wide. At y = 5 its sides are halfway up, at x + 0.5 and x + 2.5.
        const double x = 6.0 * i;
        comb->insertPointTail(ZnPoint(x, 10));
        comb->insertPointTail(ZnPoint(x + 1, 0));
        comb->insertPointTail(ZnPoint(x + 2, 0));
        comb->insertPointTail(ZnPoint(x + 3, 10));
    }
    comb->insertPointTail(ZnPoint(360, 10));
    comb->insertPointTail(ZnPoint(360, 12));
    auto processed = makeBitmap(6, 370, 12);
    comb->paintProcessed(processed.get(), ZnPoint(), 0xFFFFFF, 255);
    auto stored = makeBitmap(6, 370, 12);
    comb->paint(stored.get(), ZnPoint(), 0xFFFFFF, 255);
    for (int32_t x = 0; x < 370; ++x) {
        // The processed fill widens 0.5 to 2.5 to the columns 0 to 3 of each tooth, while the
        // stored one sets 0 and 1. From x = 360 on there are no teeth, so a lost or unpaired
        // crossing would show there.
        EXPECT_EQ(word(*processed, x, 5) != 0, x < 360 && x % 6 <= 3) << x;
        EXPECT_EQ(word(*stored, x, 5) != 0, x < 360 && x % 6 < 2) << x;
    }
}

TEST(ZnPolygonPaint, NothingToPaint)
{
    auto b = makeBitmap(6, 4, 4);
    ZnPolygon empty;
    empty.paint(b.get(), ZnPoint(), 0xFFFFFF, 255);
    empty.paintProcessed(b.get(), ZnPoint(), 0xFFFFFF, 255);
    // Two points on one horizontal line enclose no area, so neither fill may set a pixel, not even
    // the right border column.
    PRBasic<ZnPolygon> flat = outline({{0, 1}, {4, 1}});
    flat->paint(b.get(), ZnPoint(), 0xFFFFFF, 255);
    flat->paintProcessed(b.get(), ZnPoint(), 0xFFFFFF, 255);
    // A null bitmap has to be accepted and do nothing.
    flat->paint(nullptr, ZnPoint(), 0xFFFFFF, 255);
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(row(*b, y), "0000");
}

} // namespace

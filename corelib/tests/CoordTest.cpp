/*
 * Pins down how coordinates carry a value together with a type number, and how points and
 * rectangles are built from them. Much of it fixes what leaves a coordinate alone: texts are
 * ignored, and the mapping calls give zero or leave their output as it was. The type deserves most
 * care, since some setters keep it and others reset it to 0.
 */
#include <corelib/Coord.h>

#include <corelib/MString.h>

#include <gtest/gtest.h>

namespace {

TEST(Coord, NumberAssignmentKeepsOrResetsTheType)
{
    MXCoord x;
    x.setType(5);
    x = 3;
    EXPECT_EQ(x.getValue(), 3.0f);
    EXPECT_EQ(x.getType(), 0);
    MYCoord y;
    y.setType(5);
    y = 2.5f;
    EXPECT_EQ(y.getType(), 0);

    // The base class differs from the two axis classes above: assigning a number keeps its type at
    // 5. Here it is setNormValue that brings the type back to 0.
    MCoord c;
    c.setType(5);
    c = 3;
    EXPECT_EQ(c.getValue(), 3.0f);
    EXPECT_EQ(c.getType(), 5);
    c.setValue(7.5f);
    EXPECT_EQ(c.getType(), 5);
    c.setNormValue(1);
    EXPECT_EQ(c.getValue(), 1.0f);
    EXPECT_EQ(c.getType(), 0);
}

TEST(Coord, TextsAreNotRead)
{
    const MString text("50%");
    const MCoord fromText(MCString("12px")), fromString(text), fromChars("3");
    const MCoord numberAndText(7, MCString("abc"));
    for (const MCoord* c : {&fromText, &fromString, &fromChars}) {
        EXPECT_EQ(c->getValue(), 0.0f);
        EXPECT_EQ(c->getType(), 0);
    }
    EXPECT_EQ(numberAndText.getValue(), 7.0f);
    EXPECT_EQ(numberAndText.getType(), 0);

    // Starts with a value and type other than 0, so that a text assignment that reset either one
    // would show up.
    MXCoord x(4);
    x.setType(9);
    x = "100";
    x = text;
    x = MCString("1");
    x.setStr(MCNString("2"));
    x.setType(MCNString("3"));
    EXPECT_EQ(x.getValue(), 4.0f);
    EXPECT_EQ(x.getType(), 9);
}

TEST(Coord, ValidityIsBit15OfTheType)
{
    MCoord c(1.5f);
    EXPECT_TRUE(c.isvalid());
    c.setType(0x8000);
    EXPECT_FALSE(c.isvalid());
    // With the fifteen lower bits set and bit 15 clear the coordinate is still valid, so the test
    // is on that one bit and not on the type being nonzero.
    c.setType(0x7FFF);
    EXPECT_TRUE(c.isvalid());
    c.setType(0xFFFF);
    EXPECT_FALSE(c.isvalid());
}

TEST(Coord, AxesConvertUnchanged)
{
    MXCoord x(6);
    x.setType(3);
    const MYCoord y(x);
    EXPECT_EQ(y.getValue(), 6.0f);
    EXPECT_EQ(y.getType(), 3);
    const MCoord& base = x;
    EXPECT_EQ(base.getType(), 3);
}

TEST(Coord, EveryMappingIsZeroOrUntouched)
{
    const MCoord c(42.0f);
    EXPECT_EQ(c.mapF(), 0.0f);
    EXPECT_EQ(c.mapF(1.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(c.map(), 0);
    EXPECT_EQ(c.map(100.0f), 0);
    EXPECT_EQ(c.map(100.0f, 200.0f), 0);
    EXPECT_EQ(c.map(100.0f, 200.0f, 300.0f), 0);
    EXPECT_EQ(c.map(100), 0);
    EXPECT_EQ(c.map(100, 200), 0);
    EXPECT_EQ(c.map(100, 200, 300), 0);

    const MCPoint p(MSPoint(3, 4));
    // The outputs start with values unlike both the source and zero, so writing either one would
    // be noticed.
    MSPoint outP(9, 9);
    p.map(0, 0, 640, 480, outP);
    p.map(640, 480, outP);
    p.map(MSRect(0, 0, 10, 10), outP);
    p.map(MSPoint(10, 10), outP);
    EXPECT_EQ(outP, MSPoint(9, 9));

    const MCRect r(MSRect(1, 2, 3, 4));
    MSRect outR(5, 6, 7, 8);
    r.map(0, 0, 640, 480, outR);
    r.map(640, 480, outR);
    r.map(MSRect(0, 0, 10, 10), outR);
    r.map(MSPoint(10, 10), outR);
    EXPECT_EQ(outR, MSRect(5, 6, 7, 8));
}

TEST(Coord, PointsAndRectanglesHoldTheirCoordinates)
{
    MCPoint p(MSPoint(3, -4));
    EXPECT_EQ(p.getX().getValue(), 3.0f);
    EXPECT_EQ(p.getY().getValue(), -4.0f);
    EXPECT_EQ(p.getX().getType(), 0);
    MXCoord tagged(8);
    tagged.setType(2);
    // Storing a whole coordinate brings its type along, while assigning a plain MSPoint further
    // down sets the type back to 0.
    p.setX(tagged);
    MXCoord out;
    p.getX(out);
    EXPECT_EQ(out.getType(), 2);
    p = MSPoint(1, 1);
    EXPECT_EQ(p.getX().getType(), 0);

    MCRect r(MSPoint(1, 2), MSPoint(3, 4));
    EXPECT_EQ(r.getX1().getValue(), 1.0f);
    EXPECT_EQ(r.getY2().getValue(), 4.0f);
    r.setP2(MCPoint(MXCoord(10), MYCoord(20)));
    MCPoint p2;
    r.getP2(p2);
    EXPECT_EQ(p2.getX().getValue(), 10.0f);
    EXPECT_EQ(p2.getY().getValue(), 20.0f);
    r = MSRect(-1, -2, -3, -4);
    MYCoord y1;
    r.getY1(y1);
    EXPECT_EQ(y1.getValue(), -2.0f);
    // Without arguments the rectangle is zeroed; its X2 was -3 just before.
    r.set();
    EXPECT_EQ(r.getX2().getValue(), 0.0f);
}

} // namespace

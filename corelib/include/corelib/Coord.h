// Coordinates with a kind word beside their number, and the point and
// rectangle made of them: the place of coordinates relative to an area for
// the host. In this engine they are inert: texts given to them are not read
// (a coordinate built from a text holds value 0 and type 0) and every mapping
// gives 0 or leaves its output untouched. Plain values, usable from any thread.
//
// The long and int overloads are one overload here, since both are 32 bits
// wide.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MSRect.h>

#include <cstdint>

class MString;

class MCoord {
public:
    // A type word with this bit set marks an invalid coordinate.
    static constexpr uint16_t kInvalid = 0x8000;

    MCoord() = default;
    MCoord(LONG v) : value(static_cast<float>(v)) {}
    MCoord(float v) : value(v) {}
    MCoord(MCString const&) {}
    MCoord(MString const&) {}
    MCoord(char const*) {}
    MCoord(LONG v, MCString const&) : value(static_cast<float>(v)) {}

    // The value; the type stays.
    void setValue(LONG v) { value = static_cast<float>(v); }
    void setValue(float v) { value = v; }
    // The value, and type 0.
    void setNormValue(LONG v) { setNormValue(static_cast<float>(v)); }
    void setNormValue(float v)
    {
        value = v;
        type = 0;
    }
    void setType(uint16_t t) { type = t; }
    // Texts change nothing.
    void setType(MCNString) {}
    void setStr(MCNString) {}

    MCoord& operator=(LONG v)
    {
        setValue(v);
        return *this;
    }
    MCoord& operator=(float v)
    {
        setValue(v);
        return *this;
    }
    MCoord& operator=(MCString const& s)
    {
        setStr(s);
        return *this;
    }
    MCoord& operator=(MString const& s);
    MCoord& operator=(char const* s)
    {
        setStr(s);
        return *this;
    }

    float getValue() const { return value; }
    uint16_t getType() const { return type; }
    bool isvalid() const { return (type & kInvalid) == 0; }

    float mapF() const { return 0.0f; }
    float mapF(float) const { return 0.0f; }
    float mapF(float, float) const { return 0.0f; }
    float mapF(float, float, float) const { return 0.0f; }
    // The matching mapF, rounded as pixel positions are (floor of x + 0.5).
    LONG map() const;
    LONG map(float a) const;
    LONG map(float a, float b) const;
    LONG map(float a, float b, float c) const;
    LONG map(LONG a) const;
    LONG map(LONG a, LONG b) const;
    LONG map(LONG a, LONG b, LONG c) const;

private:
    float value = 0.0f;
    uint16_t type = 0;
};

// The horizontal (Axis 0) and vertical (Axis 1) kinds of MCoord: the same
// layout, converting to MCoord by reference and to each other unchanged.
// Assigning a number resets their type to 0.
template <int Axis>
class MAxisCoord : public MCoord {
public:
    using MCoord::MCoord;
    MAxisCoord() = default;
    MAxisCoord(MAxisCoord<1 - Axis> const& other) : MCoord(other) {}

    MAxisCoord& operator=(LONG v)
    {
        setNormValue(v);
        return *this;
    }
    MAxisCoord& operator=(float v)
    {
        setNormValue(v);
        return *this;
    }
    MAxisCoord& operator=(MCString const& s)
    {
        setStr(s);
        return *this;
    }
    MAxisCoord& operator=(MString const& s)
    {
        MCoord::operator=(s);
        return *this;
    }
    MAxisCoord& operator=(char const* s)
    {
        setStr(s);
        return *this;
    }
};

using MXCoord = MAxisCoord<0>;
using MYCoord = MAxisCoord<1>;

class MCPoint {
public:
    MCPoint() = default;
    MCPoint(MSPoint const& p) { set(p); }
    MCPoint(MXCoord const& px, MYCoord const& py) : x(px), y(py) {}

    void set() { set(MXCoord(), MYCoord()); }
    void set(MSPoint const& p)
    {
        x = p.x;
        y = p.y;
    }
    void set(MXCoord const& px, MYCoord const& py)
    {
        x = px;
        y = py;
    }
    void setX(MXCoord const& px) { x = px; }
    void setY(MYCoord const& py) { y = py; }
    MCPoint& operator=(MSPoint const& p)
    {
        set(p);
        return *this;
    }

    MXCoord getX() const { return x; }
    MYCoord getY() const { return y; }
    void getX(MXCoord& out) const { out = x; }
    void getY(MYCoord& out) const { out = y; }

    // Mapping against an area writes nothing into out.
    void map(LONG left, LONG top, LONG right, LONG bottom, MSPoint& out) const;
    void map(LONG w, LONG h, MSPoint& out) const { map(0, 0, w, h, out); }
    void map(MSRect const& area, MSPoint& out) const { map(area.x1, area.y1, area.x2, area.y2, out); }
    void map(MSPoint const& size, MSPoint& out) const { map(0, 0, size.x, size.y, out); }

private:
    MXCoord x;
    MYCoord y;
};

class MCRect {
public:
    MCRect() = default;
    MCRect(MSRect const& r) { set(r); }
    MCRect(MSPoint const& p1, MSPoint const& p2) { set(p1, p2); }
    MCRect(MCPoint const& p1, MCPoint const& p2) { set(p1, p2); }
    MCRect(MXCoord const& px1, MYCoord const& py1, MXCoord const& px2, MYCoord const& py2)
    {
        set(px1, py1, px2, py2);
    }

    void set() { set(MXCoord(), MYCoord(), MXCoord(), MYCoord()); }
    void set(MSRect const& r)
    {
        x1 = r.x1;
        y1 = r.y1;
        x2 = r.x2;
        y2 = r.y2;
    }
    void set(MSPoint const& p1, MSPoint const& p2) { set(MCPoint(p1), MCPoint(p2)); }
    void set(MCPoint const& p1, MCPoint const& p2)
    {
        setP1(p1);
        setP2(p2);
    }
    void set(MXCoord const& px1, MYCoord const& py1, MXCoord const& px2, MYCoord const& py2)
    {
        x1 = px1;
        y1 = py1;
        x2 = px2;
        y2 = py2;
    }
    void setX1(MXCoord const& v) { x1 = v; }
    void setY1(MYCoord const& v) { y1 = v; }
    void setX2(MXCoord const& v) { x2 = v; }
    void setY2(MYCoord const& v) { y2 = v; }
    void setP1(MCPoint const& p)
    {
        p.getX(x1);
        p.getY(y1);
    }
    void setP2(MCPoint const& p)
    {
        p.getX(x2);
        p.getY(y2);
    }
    MCRect& operator=(MSRect const& r)
    {
        set(r);
        return *this;
    }

    MXCoord getX1() const { return x1; }
    MYCoord getY1() const { return y1; }
    MXCoord getX2() const { return x2; }
    MYCoord getY2() const { return y2; }
    void getX1(MXCoord& out) const { out = x1; }
    void getY1(MYCoord& out) const { out = y1; }
    void getX2(MXCoord& out) const { out = x2; }
    void getY2(MYCoord& out) const { out = y2; }
    void getP1(MCPoint& out) const { out.set(x1, y1); }
    void getP2(MCPoint& out) const { out.set(x2, y2); }

    // Mapping against an area writes nothing into out.
    void map(LONG left, LONG top, LONG right, LONG bottom, MSRect& out) const;
    void map(LONG w, LONG h, MSRect& out) const { map(0, 0, w, h, out); }
    void map(MSRect const& area, MSRect& out) const { map(area.x1, area.y1, area.x2, area.y2, out); }
    void map(MSPoint const& size, MSRect& out) const { map(0, 0, size.x, size.y, out); }

private:
    MXCoord x1;
    MYCoord y1;
    MXCoord x2;
    MYCoord y2;
};

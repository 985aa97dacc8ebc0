// The ring parameter text of sequence scripts, read into the values of one
// ring. The text is outside data: it is read within its length only, and a
// malformed field keeps its default.
//
// Fields, in order: centre x, centre y; radius x, radius y; colour
// ("#RRGGBB[AA]") and, when a "," follows it, its alpha; start angle, end
// angle; duration; line width; second colour and, when a "," follows it, its
// alpha; offset x, offset y. Each field ends at the next "," or ";" (the last
// one at the end of the text), so "10,20;30,30;#FF0000;0,360;2000;4;#000000,128;2,2"
// is a full text. Numbers are decimal integers with an optional sign and
// surrounding spaces; the angles are decimal numbers. Values outside the
// bounds below are malformed, so a ring from a script can neither overflow
// nor take unbounded work to draw.
#pragma once

#include <mediacore/Color32.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>

#include <cstdint>

constexpr int32_t kKringelMaxRadius = 16384;
constexpr double kKringelMaxAngle = 3600.0;  // ten turns either way
constexpr int32_t kKringelMaxDuration = 3600000;
constexpr int32_t kKringelMaxWidth = 255;
constexpr int32_t kKringelMaxCoordinate = 1 << 20;

struct KringelParams {
    MSPoint centre;
    MSPoint radii;
    Color32 colour{0, 0, 0, 255};
    double start = 0.0;
    double end = 360.0;
    int32_t duration = 3000;
    int32_t width = 3;
    Color32 colour2{0, 0, 0, 0};
    MSPoint offset;
};

// Reads the fields present into `out`, which holds the defaults on entry;
// a missing or malformed field leaves its value as it was.
void parseKringelParams(const MCString& text, KringelParams& out);

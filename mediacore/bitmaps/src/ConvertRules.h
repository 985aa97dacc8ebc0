// The per-pixel rules of the format conversion, on raw channel values (the
// integer units of PixelUnits.h, merged channels already split off): colour
// depths change by way of 24-bit colour, alpha and z by the channel rules.
// The plan is decided before anything changes, so an unsupported pair is met
// before the bitmap is touched.
#pragma once

#include <mediacore/GfxFormat.h>

#include <cstdint>

enum class ColourKind : uint8_t { None, Palette8, Grey8, Hi15, Hi16, True24, Other };
ColourKind colourKind(const GfxFormat& f);

// 0x00BBGGRR of a raw colour value of a kind that decodes (not Grey8, Other).
uint32_t decodeRgb(ColourKind kind, uint32_t raw, const RPalette* palette);
// The raw value of a kind that encodes (Hi15, Hi16, Grey8, True24).
uint32_t encodeRgb(ColourKind kind, uint32_t rgb);

enum class ChannelRule : uint8_t {
    Keep,         // same depth and bits, or a zero-extension to wider units
    Drop,         // the target has no such channel
    Opaque,       // a new 8-bit channel: 255
    Zero,         // any other new channel: 0
    Code3To8,     // 3-bit alpha code through its table
    MapFraction,  // 32-bit float mapping coordinate to its fraction x 256
    Bits8To1,     // the top bit of each value
    Bits1To8,     // 255 or 0
    NegatedDepth, // 32-bit float depth, negated, compressed to 16 bits
    Unsupported,
};

struct ChannelDesc {
    uint16_t depth;
    uint16_t bits;
    uint16_t mode;
};
ChannelRule channelRule(const ChannelDesc& from, const ChannelDesc& to);
void applyChannelRule(ChannelRule rule, uint32_t* values, uint32_t n);

// The fraction of a 32-bit float (given by its bit pattern) times 256,
// truncated: the 8-bit form of a mapping coordinate; 0 for NaN and infinities.
uint32_t mapFraction(uint32_t floatBits);

struct ConvertPlan {
    // Colour: a channel rule while the depth stays; with another depth
    // decode (unless the source is plain 24-bit) and encode (unless the
    // target is), or drop.
    bool colourViaRgb = false;
    ColourKind colourFrom = ColourKind::None;
    ColourKind colourTo = ColourKind::None;
    ChannelRule colour = ChannelRule::Keep;
    ChannelRule alpha = ChannelRule::Keep;
    ChannelRule zBuffer = ChannelRule::Keep;
    // The message text when the pair is not provided, else null.
    const char* unsupported = nullptr;

    bool changesChannels() const
    {
        return colourViaRgb || colour != ChannelRule::Keep || alpha != ChannelRule::Keep
            || zBuffer != ChannelRule::Keep;
    }
};
ConvertPlan planConversion(const GfxFormat& from, const GfxFormat& to);

// Converts n colour values in place by the plan.
void convertColourValues(const ConvertPlan& plan, const RPalette* palette, uint32_t* values, uint32_t n);

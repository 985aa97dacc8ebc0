/*
 * Decides how one pixel format turns into another and applies that decision to arrays of raw
 * channel values. planConversion compares the formats and records a rule for each of colour, alpha
 * and z, or a message when a pair has no rule. convertColourValues then follows the plan's colour
 * part, either through 24-bit colour or by a channel rule, while applyChannelRule serves channels
 * that need no colour decoding. The functions keep no state between calls, so a plan must be
 * checked for `unsupported` before its rules are applied: an unsupported rule leaves values
 * unchanged without reporting it.
 */
#include "ConvertRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ColourKind colourKind(const GfxFormat& f)
{
    const uint16_t depth = f.getColorDepth();
    const uint16_t bits = f.getColorBits();
    const bool palette = f.getPalette() != nullptr;
    if (bits == 0)
        return palette ? ColourKind::Other : ColourKind::None;
    // Must come before the general palette test: at 8 bits a palette separates indexed colour from
    // grey, at any other depth it makes the format Other.
    if (depth == 8 && bits == 8)
        return palette ? ColourKind::Palette8 : ColourKind::Grey8;
    if (palette)
        return ColourKind::Other;
    if (depth == 15 && bits == 16)
        return ColourKind::Hi15;
    if (depth == 16 && bits == 16)
        return ColourKind::Hi16;
    if (depth == 24 && bits == 24)
        return ColourKind::True24;
    return ColourKind::Other;
}

uint32_t decodeRgb(ColourKind kind, uint32_t raw, const RPalette* palette)
{
    switch (kind) {
    case ColourKind::Palette8: {
        const PalEntry e = palette ? palette->getEntry(raw) : PalEntry{};
        return uint32_t(e.red) | uint32_t(e.green) << 8 | uint32_t(e.blue) << 16;
    }
    case ColourKind::Hi15:
        // Each 5-bit field moves to the top of its byte and the low three bits stay 0, so white,
        // 0x7FFF, gives 0xF8F8F8 and not 0xFFFFFF.
        return ((raw >> 10) & 0x1F) << 3 | ((raw >> 5) & 0x1F) << 11 | (raw & 0x1F) << 19;
    case ColourKind::Hi16:
        return ((raw >> 11) & 0x1F) << 3 | ((raw >> 5) & 0x3F) << 10 | (raw & 0x1F) << 19;
    case ColourKind::True24:
        return raw & 0xFFFFFF;
    default:
        return 0;
    }
}

uint32_t encodeRgb(ColourKind kind, uint32_t rgb)
{
    const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    switch (kind) {
    case ColourKind::Hi16:
        // Low bits are cut off, not rounded. Values that decodeRgb made from the same kind
        // therefore come back unchanged.
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case ColourKind::Hi15:
        return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case ColourKind::Grey8:
        return (r + g + b) / 3;
    case ColourKind::True24:
        return rgb & 0xFFFFFF;
    default:
        return 0;
    }
}

namespace {

bool is(const ChannelDesc& c, uint16_t depth, uint16_t bits)
{
    return c.depth == depth && c.bits == bits;
}

bool isMapMode(uint16_t mode)
{
    return mode == kAlphaMapU || mode == kZMapV;
}

// None counts as decodable: decodeRgb yields 0 for it, so a source without colour becomes black.
bool decodes(ColourKind k)
{
    return k == ColourKind::None || k == ColourKind::Palette8 || k == ColourKind::Hi15 || k == ColourKind::Hi16
        || k == ColourKind::True24;
}

// Palette8 is absent because nothing here searches a palette for the nearest colour.
bool encodes(ColourKind k)
{
    return k == ColourKind::Grey8 || k == ColourKind::Hi15 || k == ColourKind::Hi16 || k == ColourKind::True24;
}

// Not a rising scale: code 1 is already full, code 2 is 0 again, and codes 3 to 7 climb from 42 to
// 214.
constexpr uint8_t kCode3Alpha[8] = {0, 255, 0, 42, 85, 128, 171, 214};

constexpr const char* kColourText = "some color conversions";
constexpr const char* kChannelText = "some linear channel conversions";

} // namespace

// The order of the tests matters: a missing target or source channel is settled first, so the
// later tests compare two channels that exist.
ChannelRule channelRule(const ChannelDesc& from, const ChannelDesc& to)
{
    if (to.bits == 0)
        return ChannelRule::Drop;
    if (from.bits == 0)
        return is(to, 8, 8) ? ChannelRule::Opaque : ChannelRule::Zero;
    if (from.depth == to.depth && from.bits == to.bits)
        return ChannelRule::Keep;
    if (is(from, 3, 8) && is(to, 8, 8))
        return ChannelRule::Code3To8;
    // Only the storage unit grows here; the number itself stays the same, so no value has to
    // change.
    if ((is(from, 8, 8) && (is(to, 16, 16) || is(to, 8, 32))) || (is(from, 16, 16) && is(to, 16, 32)))
        return ChannelRule::Keep;
    if (is(from, 32, 32) && isMapMode(from.mode) && is(to, 8, 8) && isMapMode(to.mode))
        return ChannelRule::MapFraction;
    if (is(from, 8, 8) && is(to, 1, 1))
        return ChannelRule::Bits8To1;
    if (is(from, 1, 1) && is(to, 8, 8))
        return ChannelRule::Bits1To8;
    if (is(from, 32, 32) && from.mode == kZDepth && is(to, 16, 16) && to.mode == kZDepth)
        return ChannelRule::NegatedDepth;
    return ChannelRule::Unsupported;
}

uint32_t mapFraction(uint32_t floatBits)
{
    float f;
    std::memcpy(&f, &floatBits, sizeof f);
    if (!std::isfinite(f))
        return 0;
    // Subtracting the floor keeps negative coordinates in the 0 to 1 range: -0.25 gives 0.75 and
    // so 192.
    const double fraction = double(f) - std::floor(double(f));
    const auto v = static_cast<uint32_t>(fraction * 256.0);
    // A tiny negative input can round to a fraction of exactly 1.0, which would give 256 and not
    // fit in 8 bits.
    return v > 255 ? 255 : v;
}

void applyChannelRule(ChannelRule rule, uint32_t* values, uint32_t n)
{
    switch (rule) {
    case ChannelRule::Keep:
    case ChannelRule::Unsupported:
        return;
    case ChannelRule::Drop:
    case ChannelRule::Zero:
        std::fill_n(values, n, 0u);
        return;
    case ChannelRule::Opaque:
        std::fill_n(values, n, 255u);
        return;
    default:
        break;
    }
    // Only rules that depend on each value get this far; the constant fills have returned above.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t v = values[i];
        switch (rule) {
        case ChannelRule::Code3To8:
            values[i] = kCode3Alpha[v & 7];
            break;
        case ChannelRule::MapFraction:
            values[i] = mapFraction(v);
            break;
        case ChannelRule::Bits8To1:
            // Values from 128 up become 1, lower ones 0.
            values[i] = (v >> 7) & 1;
            break;
        case ChannelRule::Bits1To8:
            values[i] = v ? 255 : 0;
            break;
        case ChannelRule::NegatedDepth: {
            float z;
            std::memcpy(&z, &v, sizeof z);
            values[i] = compressDepth(-z);
            break;
        }
        default:
            break;
        }
    }
}

ConvertPlan planConversion(const GfxFormat& from, const GfxFormat& to)
{
    ConvertPlan plan;
    const uint16_t depth = from.getColorDepth();
    // Palettes are compared by pointer, so two separate palette objects count as a change even
    // with equal entries.
    const bool colourChanges = depth != to.getColorDepth() || from.getColorBits() != to.getColorBits()
        || from.getPalette() != to.getPalette();
    if (colourChanges) {
        plan.colourFrom = colourKind(from);
        plan.colourTo = colourKind(to);
        // Tested first, since dropping colour needs neither a decoder nor an encoder.
        if (to.getColorBits() == 0 && !to.getPalette()) {
            plan.colour = ChannelRule::Drop;
        } else if (depth == to.getColorDepth()) {
            plan.colour = channelRule({depth, from.getColorBits(), 0}, {depth, to.getColorBits(), 0});
            // The same depth with another palette has no rule either.
            if (plan.colour == ChannelRule::Keep && from.getColorBits() == to.getColorBits())
                plan.colour = ChannelRule::Unsupported;
            if (plan.colour == ChannelRule::Unsupported)
                plan.unsupported = kChannelText;
        } else if (!decodes(plan.colourFrom) || !encodes(plan.colourTo)) {
            plan.unsupported = kColourText;
        } else {
            plan.colourViaRgb = true;
        }
    }
    // Equal depth and bits leave the default Keep; a difference in mode alone does not call for a
    // rule.
    if (from.getAlphaDepth() != to.getAlphaDepth() || from.getAlphaBits() != to.getAlphaBits())
        plan.alpha = channelRule({from.getAlphaDepth(), from.getAlphaBits(), from.getAlphaMode()},
                                 {to.getAlphaDepth(), to.getAlphaBits(), to.getAlphaMode()});
    if (from.getZBufferDepth() != to.getZBufferDepth() || from.getZBufferBits() != to.getZBufferBits())
        plan.zBuffer = channelRule({from.getZBufferDepth(), from.getZBufferBits(), from.getZBufferMode()},
                                   {to.getZBufferDepth(), to.getZBufferBits(), to.getZBufferMode()});
    // A colour message already set is kept, so the first reason found is the one reported.
    if (!plan.unsupported && (plan.alpha == ChannelRule::Unsupported || plan.zBuffer == ChannelRule::Unsupported))
        plan.unsupported = kChannelText;
    return plan;
}

void convertColourValues(const ConvertPlan& plan, const RPalette* palette, uint32_t* values, uint32_t n)
{
    if (!plan.colourViaRgb) {
        applyChannelRule(plan.colour, values, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // 24-bit colour serves as the common middle form, so a 24-bit source needs only the mask
        // and a 24-bit target no encoding. The palette matters only for Palette8 sources.
        const uint32_t rgb = plan.colourFrom == ColourKind::True24 ? values[i] & 0xFFFFFF
                                                                   : decodeRgb(plan.colourFrom, values[i], palette);
        values[i] = plan.colourTo == ColourKind::True24 ? rgb : encodeRgb(plan.colourTo, rgb);
    }
}

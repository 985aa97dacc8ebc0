/*
 * Turns "name=value" flags into the fields of DemoOptions and decides which frames are written.
 * parse() splits a flag at its first equals sign and hands the value to a strict helper that must
 * use up the whole text. saves() reads the filled fields, so its answer holds only once the flags
 * are parsed.
 */
#include "DemoOptions.h"

#include <algorithm>
#include <charconv>

namespace {

// A whole non-negative number that fits 31 bits.
bool number(std::string_view text, int32_t& value)
{
    // from_chars stops at the first character it cannot use, so the comparison with end refuses
    // "12x". Empty text, a leading blank or plus sign, and overflow fail through error.
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= 0;
}

// "F:X,Y"
bool mouseAt(std::string_view text, ScriptedMouse& mouse)
{
    const size_t colon = text.find(':');
    const size_t comma = text.find(',');
    // "30:480,341" gives frame 30, x 480 and y 341. Frame 0 is refused because steps count from 1.
    return colon != std::string_view::npos && comma != std::string_view::npos && colon < comma &&
           number(text.substr(0, colon), mouse.frame) && mouse.frame > 0 &&
           number(text.substr(colon + 1, comma - colon - 1), mouse.x) && number(text.substr(comma + 1), mouse.y);
}

bool frameList(std::string_view text, std::vector<int32_t>& frames)
{
    while (true) {
        const size_t comma = text.find(',');
        int32_t frame = 0;
        if (!number(text.substr(0, comma), frame))
            return false;
        frames.push_back(frame);
        if (comma == std::string_view::npos)
            return true;
        // "29,60" leaves "60" for the next round; a trailing comma leaves empty text, which
        // number() refuses.
        text.remove_prefix(comma + 1);
    }
}

} // namespace

bool DemoOptions::parse(const std::string& flag)
{
    const size_t equals = flag.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string_view name(flag.data(), equals);
    const std::string_view value(flag.data() + equals + 1, flag.size() - equals - 1);
    if (name == "frames")
        return number(value, frames) && frames > 0;
    if (name == "after-click")
        return number(value, afterClick);
    if (name == "move" || name == "click") {
        ScriptedMouse m;
        m.click = name == "click";
        if (!mouseAt(value, m))
            return false;
        mouse.push_back(m);
        return true;
    }
    if (name == "save")
        return frameList(value, save);
    if (name == "out" || name == "data") {
        (name == "out" ? out : data) = std::string(value);
        return !value.empty();
    }
    return false;
}

bool DemoOptions::saves(int32_t frame, int32_t last) const
{
    if (out.empty())
        return false;
    if (save.empty())
        return frame == last;
    return std::find(save.begin(), save.end(), frame) != save.end();
}

/*
 * Reads a ring's parameters from a text of fields separated by "," or ";", in a fixed order.
 * FieldCursor hands out one field at a time, and the read functions store a value only if the
 * whole field is valid and in range. Anything else leaves the caller's value in place, so `out`
 * has to hold the defaults beforehand.
 */
#include <mediacore/ZnKringelParams.h>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The fields of the text, one at a time, each ended by "," or ";".
class FieldCursor {
public:
    explicit FieldCursor(const MCString& text) : rest(text.getStartAdr(), static_cast<size_t>(text.strLen())) {}

    // The next field and the separator that ended it (0 at the end of the text).
    std::string_view next(char& separator)
    {
        const size_t cut = rest.find_first_of(",;");
        const std::string_view field = rest.substr(0, cut);
        separator = cut == std::string_view::npos ? 0 : rest[cut];
        // Once the text is used up, further calls return empty fields, which number() refuses.
        // "10,20" therefore sets just the centre.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        return field;
    }
    std::string_view next()
    {
        char ignored = 0;
        return next(ignored);
    }

private:
    std::string_view rest;
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    // from_chars accepts no leading plus sign, so one is dropped. "+-5" keeps its plus and is
    // refused.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    return s;
}

// Reads a whole field as a number within [low, high]; false leaves `out`.
template <typename T>
bool number(std::string_view field, T low, T high, T& out)
{
    const std::string_view s = trimmed(field);
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing characters, as in "12px".
    if (s.empty() || error != std::errc() || end != s.data() + s.size())
        return false;
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well. Values out of range are not clamped.
    if (!(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

void readInt(std::string_view field, int32_t low, int32_t high, int32_t& out)
{
    number(field, low, high, out);
}

void readAngle(std::string_view field, double& out)
{
    double value = 0.0;
    if (number(field, -kKringelMaxAngle, kKringelMaxAngle, value) && std::isfinite(value))
        out = value;
}

// A colour field and, when "," ended it, its alpha field.
void readColour(FieldCursor& fields, Color32& out)
{
    char separator = 0;
    const std::string_view field = fields.next(separator);
    // Parsed into a copy, so a failed parse leaves `out` unchanged.
    Color32 colour = out;
    const bool parsed = colour.parseString(MCString(field.data(), static_cast<int32_t>(field.size())));
    if (parsed)
        out = colour;
    // The separator decides whether an alpha follows. In "colour;0,360" the 0 is the start angle;
    // in "colour,0,360" it is taken as the alpha and 360 becomes the start angle.
    if (separator != ',')
        return;
    int32_t alpha = 0;
    if (number(fields.next(), 0, 255, alpha))
        out.setAlpha(static_cast<unsigned char>(alpha));
}

} // namespace

void parseKringelParams(const MCString& text, KringelParams& out)
{
    // Each call uses up its field even if the value is refused, so the order of the calls is the
    // order of the text and one bad field does not shift the others.
    FieldCursor fields(text);
    readInt(fields.next(), -kKringelMaxCoordinate, kKringelMaxCoordinate, out.centre.x);
    readInt(fields.next(), -kKringelMaxCoordinate, kKringelMaxCoordinate, out.centre.y);
    readInt(fields.next(), 0, kKringelMaxRadius, out.radii.x);
    readInt(fields.next(), 0, kKringelMaxRadius, out.radii.y);
    readColour(fields, out.colour);
    readAngle(fields.next(), out.start);
    readAngle(fields.next(), out.end);
    readInt(fields.next(), 0, kKringelMaxDuration, out.duration);
    readInt(fields.next(), 0, kKringelMaxWidth, out.width);
    readColour(fields, out.colour2);
    readInt(fields.next(), -kKringelMaxCoordinate, kKringelMaxCoordinate, out.offset.x);
    readInt(fields.next(), -kKringelMaxCoordinate, kKringelMaxCoordinate, out.offset.y);
}

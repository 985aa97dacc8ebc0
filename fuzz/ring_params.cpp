// Feeds outside text to the ring parameter reader parseKringelParams. Every
// value it reads must lie within the reader's bounds, and a ring of the
// values read is drawn whole, so a script's ring can neither read past its
// text nor take unbounded work.

#include <mediacore/ZnKringel.h>

#include <corelib/MCString.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool within(int32_t v, int32_t bound)
{
    return v >= -bound && v <= bound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256)
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const MCString text(bytes.data(), static_cast<int32_t>(size));

    KringelParams p;
    parseKringelParams(text, p);
    if (!within(p.centre.x, kKringelMaxCoordinate) || !within(p.centre.y, kKringelMaxCoordinate)
        || !within(p.offset.x, kKringelMaxCoordinate) || !within(p.offset.y, kKringelMaxCoordinate))
        std::abort();
    if (p.radii.x < 0 || p.radii.x > kKringelMaxRadius || p.radii.y < 0 || p.radii.y > kKringelMaxRadius)
        std::abort();
    if (!std::isfinite(p.start) || !std::isfinite(p.end) || std::abs(p.start) > kKringelMaxAngle
        || std::abs(p.end) > kKringelMaxAngle)
        std::abort();
    if (p.duration < 0 || p.duration > kKringelMaxDuration || p.width < 0 || p.width > kKringelMaxWidth)
        std::abort();

    // The same text drawn by a group with its time steps left to us: showing a
    // second ring completes the first at once.
    PRBasic<ZnKringel> group(new ZnKringel(MSPoint(), MSPoint(64, 48), kKringelNoTimeCallback));
    group->showKringel(text, 1);
    group->hideAllKringel(false);
    group->hideAllKringel(true);
    return 0;
}

// Makes the demo's pictures (DemoFiles.h) in a folder, drawn here and
// written with the engine's own writers: the chunk image, BMP and JPEG.
//
//   kulisse-demo-data <folder>      exit 0 when every file was written
#include "Canvas.h"
#include "DemoFiles.h"

#include <mediacore/RBitmap.h>

#include <vaultfs/RDiskFile.h>

#include <corelib/MString.h>

#include <platform/Drives.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>

namespace {

MString dataPath(const char* name)
{
    MString path;
    path += MCString(std::string(1, kDemoDrive).c_str());
    path += ":\\";
    path += name;
    return path;
}

bool writeChunkImage(const Canvas& canvas, const char* name)
{
    return canvas.bitmap()->saveImage(dataPath(name));
}

// BMP and JPEG carry no alpha: the writer converts the picture to 24 bits.
bool writeFile(const Canvas& canvas, const char* name, const std::function<bool(RBitmap&, IFile*)>& write)
{
    PRBasic<RDiskFile> file(new RDiskFile);
    return file->open(dataPath(name), RDiskFile::kModeCreate) && write(*canvas.bitmap(), file) && file->close();
}

// Sky above, a meadow below, a sun and stripes of grass.
Canvas background()
{
    Canvas c(640, 480);
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            uint32_t rgb = y < 300 ? mixRgb(0x3060C0, 0xA0D0F0, y * 255 / 300)
                                   : mixRgb(0x40A040, 0x206020, (y - 300) * 255 / 180);
            if (y >= 300 && ((x + y * 3) / 24) % 2 == 0)
                rgb = mixRgb(rgb, 0x60C060, 60);
            const int32_t dx = x - 540;
            const int32_t dy = y - 80;
            if (dx * dx + dy * dy < 40 * 40)
                rgb = 0xFFE060;
            c.set(x, y, rgb);
        }
    }
    return c;
}

// A shaded disc with a soft edge.
Canvas ball(int32_t size, uint32_t colour)
{
    Canvas c(size, size);
    const double r = size / 2.0;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            const double light = std::hypot(x + 0.5 - r * 0.6, y + 0.5 - r * 0.6) / size;
            const double edge = std::clamp(r - d, 0.0, 1.0);
            c.set(x, y, mixRgb(0xFFFFFF, colour, static_cast<int32_t>(std::min(255.0, light * 400))),
                  static_cast<uint8_t>(edge * 255));
        }
    }
    return c;
}

// A diamond whose alpha falls off towards its tips.
Canvas gem(int32_t size)
{
    Canvas c(size, size);
    const int32_t r = size / 2;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const int32_t d = std::abs(x - r) + std::abs(y - r);
            if (d < r)
                c.set(x, y, mixRgb(0xE02080, 0x8020E0, y * 255 / size), static_cast<uint8_t>(255 - d * 128 / r));
            else
                c.set(x, y, 0, 0);
        }
    }
    return c;
}

// A round-headed ghost with eyes, half transparent at its hem.
Canvas ghost()
{
    Canvas c(64, 72);
    for (int32_t y = 0; y < 72; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t dx = x - 32;
            const int32_t dy = y - 30;
            const bool head = dx * dx + dy * dy < 30 * 30 && y < 30;
            const bool body = y >= 30 && y < 64 + (x / 8 % 2) * 6 && std::abs(dx) < 30;
            const bool eye = (std::abs(x - 22) < 5 || std::abs(x - 42) < 5) && std::abs(y - 26) < 6;
            if (!head && !body)
                c.set(x, y, 0, 0);
            else
                c.set(x, y, eye ? 0x202040 : 0xF0F0FF, static_cast<uint8_t>(y < 50 ? 255 : 255 - (y - 50) * 5));
        }
    }
    return c;
}

// A house: walls, a roof and a door.
Canvas house()
{
    Canvas c(kHouseWidth, kHouseHeight);
    for (int32_t y = 0; y < kHouseHeight; ++y) {
        for (int32_t x = 0; x < kHouseWidth; ++x) {
            uint32_t rgb = 0x40A040;
            if (y >= 50 && x >= 20 && x < 140)
                rgb = ((y / 8) % 2 == 0) ? 0xE0C090 : 0xD8B888;
            if (y < 50 && std::abs(x - 80) < y * 80 / 50)
                rgb = 0xA03020;
            if (x >= kDoorLeft && x < kDoorRight && y >= kDoorTop)
                rgb = 0x603010;
            if (y >= 66 && y < 86 && ((x >= 32 && x < 54) || (x >= 106 && x < 128)))
                rgb = 0x80C0F0;
            c.set(x, y, rgb);
        }
    }
    return c;
}

// Opaque at the door, transparent elsewhere; the click sprite takes clicks
// where it is opaque.
Canvas doorMask()
{
    Canvas c(kHouseWidth, kHouseHeight);
    for (int32_t y = 0; y < kHouseHeight; ++y)
        for (int32_t x = 0; x < kHouseWidth; ++x) {
            const bool door = x >= kDoorLeft && x < kDoorRight && y >= kDoorTop && y < kDoorBottom;
            c.set(x, y, 0xFFFFFF, door ? 255 : 0);
        }
    return c;
}

// A wooden panel: dark borders with bright corners around a light centre.
Canvas panel()
{
    constexpr int32_t size = 3 * kPanelBorder;
    Canvas c(size, size);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const bool borderX = x < kPanelBorder || x >= size - kPanelBorder;
            const bool borderY = y < kPanelBorder || y >= size - kPanelBorder;
            const uint32_t rgb = borderX && borderY ? 0xF0C040 : borderX || borderY ? 0x805020 : 0xF0E0C0;
            c.set(x, y, (x + y) % 4 == 0 && (borderX || borderY) ? mixRgb(rgb, 0, 60) : rgb);
        }
    return c;
}

// An arrow with its tip at (0,0), black with a white rim.
Canvas cursor()
{
    Canvas c(16, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const bool inside = x <= y * 2 / 3 && y < 18 + (x > 4 ? 0 : 6) && x < 12;
            const bool rim = inside && (x == 0 || x == y * 2 / 3 || y == 17 || (x <= 4 && y == 23));
            c.set(x, y, rim ? 0xFFFFFF : 0x000000, inside ? 255 : 0);
        }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (!platform::addDrive(kDemoDrive, argv[1], DRIVE_FIXED)) {
        std::fprintf(stderr, "cannot use %s\n", argv[1]);
        return 1;
    }
    auto bmp = [](RBitmap& b, IFile* f) { return b.saveImageAsBMP(f); };
    // Quality 0 asks the writer for its best (libjpeg quality 100).
    auto jpeg = [](RBitmap& b, IFile* f) { return b.saveImageAsJPeg(f, 0); };
    const bool written = writeFile(background(), kBackgroundFile, jpeg) &&
                         writeChunkImage(ball(48, 0xE04020), kBallFile) && writeChunkImage(gem(40), kGemFile) &&
                         writeChunkImage(ghost(), kGhostFile) && writeFile(house(), kHouseFile, bmp) &&
                         writeChunkImage(doorMask(), kDoorMaskFile) && writeFile(panel(), kPanelFile, bmp) &&
                         writeChunkImage(cursor(), kCursorFile);
    if (!written) {
        std::fprintf(stderr, "the demo's pictures could not be written to %s\n", argv[1]);
        return 1;
    }
    return 0;
}

/*
 * Checks how a dialog picture is loaded, either from pixels held in the resource or from a BMP
 * file named by it. The file tests write their input into the HOME directory and name it by a path
 * on drive C, which the loader has to map back to it. Tests that need a BMP to be decoded are
 * built only with SDL; those that expect a refusal of unreadable files run either way.
 */
#include "BmpFile.h"

#include "src/DialogPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

using platform::DialogResource;
using platform::detail::DialogPicture;
using platform::detail::loadDialogPicture;

namespace {

void writeFile(const std::string& name, const std::string& bytes)
{
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(std::string(std::getenv("HOME")) + "/" + name, std::ios::binary) << bytes;
}

TEST(DialogPicture, PixelResourcesHoldTheirSizesPixelsOrNone)
{
    struct Case {
        int width;
        int height;
        size_t pixels;
        bool loads;
    };
    // The pixel count must be width times height, or zero for a picture with sizes only. Both
    // sides must be positive: -3 by -2 is refused although the product is 6 as well. 9000 by 1 is
    // refused although its count matches, because of its width.
    const Case cases[] = {
        {3, 2, 6, true},    {3, 2, 0, true},  {3, 2, 5, false},       {3, 2, 7, false},
        {0, 2, 0, false},   {-3, -2, 6, false}, {3, 0, 0, false}, {9000, 1, 9000, false},
    };
    for (const Case& c : cases) {
        DialogResource resource;
        resource.width = c.width;
        resource.height = c.height;
        resource.pixels.assign(c.pixels, 0xFF112233u);
        DialogPicture picture;
        EXPECT_EQ(loadDialogPicture(resource, picture), c.loads) << c.width << "x" << c.height << ", " << c.pixels;
        if (c.loads) {
            EXPECT_EQ(picture.width, c.width);
            EXPECT_EQ(picture.height, c.height);
            EXPECT_EQ(picture.pixels, resource.pixels);
        }
    }
}

#ifdef KULISSE_HAVE_SDL
TEST(DialogPicture, BmpFileGivesItsSizeAndOpaquePixels)
{
    // Five pixels take 15 bytes, so each row carries a padding byte that must not end up in the
    // picture.
    writeFile("start.bmp", oneColourBmp(5, 3, 0xC0, 0x10, 0x30));
    DialogResource resource;
    resource.bmpFile = "C:\\start.bmp";
    resource.width = 99;  // the file's size wins
    DialogPicture picture;
    ASSERT_TRUE(loadDialogPicture(resource, picture));
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 3);
    ASSERT_EQ(picture.pixels.size(), 15u);
    // The file stores blue, green, red; the picture holds alpha, red, green, blue from the highest
    // byte down, with alpha set to 0xFF.
    for (const uint32_t pixel : picture.pixels)
        EXPECT_EQ(pixel, 0xFFC01030u);
}

// The size in the header is checked before the file is read, so a few bytes
// claiming a huge picture make no room for it.
TEST(DialogPicture, HeadersClaimingPicturesBeyondTheLargestAreRefused)
{
    // Overwrites only the width at offset 18 and the height at offset 22, lowest byte first. The
    // pixel data stays that of a 2 by 2 picture, whatever the header now claims.
    const auto withSize = [](int32_t width, int32_t height) {
        std::string bytes = oneColourBmp(2, 2, 1, 2, 3);
        for (int i = 0; i < 4; ++i) {
            bytes[18 + i] = static_cast<char>(static_cast<uint32_t>(width) >> (8 * i));
            bytes[22 + i] = static_cast<char>(static_cast<uint32_t>(height) >> (8 * i));
        }
        return bytes;
    };
    constexpr int32_t kBeyond = platform::detail::kMaxPictureSide + 1;
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // A negative height means rows stored from the top, so its limit applies to the absolute
    // value. The billion rows are chosen for their product: 2048 * 1275068672 cut to 32 bits is
    // 524288, which would pass for a 2048 by 256 picture. The last file ends inside the width
    // field.
    const Case cases[] = {
        {"stored top-down", withSize(2, -2), true},
        {"too wide", withSize(kBeyond, 2), false},
        {"too high, top-down", withSize(2, -kBeyond), false},
        {"a billion rows", withSize(2048, 1275068672), false},
        {"no width", withSize(0, 2), false},
        {"header only", oneColourBmp(2, 2, 1, 2, 3).substr(0, 20), false},
    };
    for (const Case& c : cases) {
        writeFile("claims.bmp", c.bytes);
        DialogResource resource;
        resource.bmpFile = "C:\\claims.bmp";
        DialogPicture picture;
        EXPECT_EQ(loadDialogPicture(resource, picture), c.accepted) << c.name;
        // A refusal must also leave the picture without pixels.
        EXPECT_EQ(picture.pixels.size(), c.accepted ? 4u : 0u) << c.name;
    }
}
#endif

TEST(DialogPicture, UnreadableBmpFilesGiveNoPicture)
{
    const std::string whole = oneColourBmp(5, 3, 1, 2, 3);
    // The whole file has 54 + 3 * 16 = 102 bytes. Without the last 10 the header is intact, but
    // the pixel rows are incomplete.
    writeFile("cut.bmp", whole.substr(0, whole.size() - 10));
    writeFile("text.bmp", "not a picture");
    for (const char* name : {"C:\\cut.bmp", "C:\\text.bmp", "C:\\missing.bmp", "Q:\\nodrive.bmp"}) {
        DialogResource resource;
        resource.bmpFile = name;
        DialogPicture picture;
        EXPECT_FALSE(loadDialogPicture(resource, picture)) << name;
    }
}

} // namespace

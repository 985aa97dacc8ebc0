// Screenshots under the first free name of drive C (the test's home): each
// name taken by an exclusive create, nothing written when all are taken, no
// half file after a failed write, and the frame released once on every path.
#include "FrameTestSupport.h"

#include <mediacore/ScreenShot.h>

#include <vaultfs/RDiskFile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The folder that stands for drive C: a shot reported as C:\Screenshot0002.bmp is found here as
// Screenshot0002.bmp.
std::filesystem::path home()
{
    return std::getenv("HOME");
}

// The number is padded to four digits, so 2 with "bmp" gives Screenshot0002.bmp.
std::string shotName(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof name, "Screenshot%04d.%s", number, extension);
    return name;
}

// The default content is five bytes long, which lets a test tell an untouched placeholder from a
// picture written over it.
void touch(const std::string& name, const char* content = "taken")
{
    std::ofstream(home() / name, std::ios::binary) << content;
}

std::vector<uint8_t> readFile(const std::string& name)
{
    std::ifstream in(home() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian word: the bytes 13 0B 00 00 give 0x0B13, which is 2835. The top byte is
// cast before its shift because a promoted int could not hold a value of 0x80 or more moved up by
// 24 bits. The caller checks the size first.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Names of the files in the home folder that begin with "Screenshot".
std::vector<std::string> shotsInHome()
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(home()))
        if (entry.path().filename().string().rfind("Screenshot", 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

// Every test starts without screenshots, whatever the tests before it in the
// same process left in the home folder.
class ScreenShot : public testing::Test {
protected:
    void SetUp() override
    {
        // The names are collected into a vector before the first removal, so the folder does not
        // change while it is being iterated.
        for (const std::string& name : shotsInHome())
            std::filesystem::remove(home() / name);
    }
};

// Each release of the frame shows up as one presented entry, and the empty rectangle says that no
// part of the screen was to be updated. The count is asserted because entry 0 is read next.
void expectReleasedOnceWithoutPresenting(const TestDisplay& display)
{
    ASSERT_EQ(display.presented.size(), 1u);
    EXPECT_EQ(display.presented[0].kind, Presented::Rect);
    EXPECT_TRUE(display.presented[0].rect.isEmpty());
}

TEST_F(ScreenShot, TakesTheNameAfterThoseThatExistAndWritesA24BitBmp)
{
    touch(shotName(0, "bmp"));
    touch(shotName(1, "bmp"));
    TestDisplay display(6, 30, 20);
    display.frame->setPixel(MSPoint(3, 4), RGB(0xFF, 0x00, 0x00), 0, 0.0f);
    MString written;
    ASSERT_TRUE(saveScreenShot(&display, ScreenShotFormat::Bmp, &written));
    EXPECT_STREQ(written.getStr(), "C:\\Screenshot0002.bmp");
    expectReleasedOnceWithoutPresenting(display);

    EXPECT_EQ(readFile(shotName(0, "bmp")), std::vector<uint8_t>({'t', 'a', 'k', 'e', 'n'})) << "never replaced";
    const std::vector<uint8_t> bmp = readFile(shotName(2, "bmp"));
    // BMP rows are padded to a multiple of four bytes: 30 pixels take 90 bytes, rounded up to 92.
    // With 20 rows and 54 bytes of headers the file has 1894 bytes.
    const uint32_t row = (30 * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + row * 20);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Header fields by offset: 2 holds the file size, 14 the size of the info header, 28 the bits
    // per pixel and 38 the horizontal resolution in pixels per metre, where 2835 is about 72 dpi.
    EXPECT_EQ(u32At(bmp, 2), bmp.size());
    EXPECT_EQ(u32At(bmp, 14), 40u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(u32At(bmp, 38), 2835u);
    // Bottom-up rows, blue green red: pixel (3, 4) of a 20-line picture.
    const size_t at = 54 + row * (20 - 1 - 4) + 3 * 3;
    // The offset is 54 + 92 * 15 + 9 = 1443. Red went through a 16-bit frame that keeps five bits
    // of it, so 0xFF may come back as low as 0xF8.
    EXPECT_GE(bmp[at + 2], 0xF8);
    EXPECT_EQ(bmp[at + 1], 0x00);
    EXPECT_EQ(bmp[at], 0x00);

    // The file written above now takes number 2, so the same call moves on to 3.
    ASSERT_TRUE(saveScreenShot(&display, ScreenShotFormat::Bmp, &written));
    EXPECT_STREQ(written.getStr(), "C:\\Screenshot0003.bmp");
}

TEST_F(ScreenShot, ChunkImageHoldsTheFramePixelsAndCountsItsOwnNames)
{
    // Free numbers are looked for per extension: number 0 is taken for myp, while the bmp files at
    // 0 and 1 do not count. The result is therefore 1 and not 2.
    touch(shotName(0, "myp"));
    touch(shotName(0, "bmp"));
    touch(shotName(1, "bmp"));
    TestDisplay display(6, 16, 8);
    display.frame->setPixel(MSPoint(5, 6), RGB(0x00, 0xFF, 0x00), 0, 0.0f);
    MString written;
    ASSERT_TRUE(saveScreenShot(&display, ScreenShotFormat::Chunk, &written));
    EXPECT_STREQ(written.getStr(), "C:\\Screenshot0001.myp");
    expectReleasedOnceWithoutPresenting(display);
    PRBasic<RDiskFile> file(new RDiskFile);
    ASSERT_TRUE(file->open(written, RDiskFile::kModeRead));
    RBitmap loaded;
    ASSERT_TRUE(loaded.loadImage(file, written));
    EXPECT_EQ(loaded.getBitmapSize(), MSPoint(16, 8));
    EXPECT_EQ(loaded.getFormat().getColorDepth(), 16) << "the frame's own format";
    EXPECT_EQ(loaded.getPixel(MSPoint(5, 6)), RGB(0x00, 0xFF, 0x00));
    EXPECT_EQ(loaded.getPixel(MSPoint(4, 6)), RGB(0x00, 0x00, 0x00));
}

TEST_F(ScreenShot, AllThousandNamesTakenWritesNothing)
{
    for (int number = 0; number < 1000; ++number)
        touch(shotName(number, "bmp"));
    TestDisplay display(6, 8, 8);
    EXPECT_FALSE(saveScreenShot(&display, ScreenShotFormat::Bmp));
    expectReleasedOnceWithoutPresenting(display);
    EXPECT_EQ(shotsInHome().size(), 1000u) << "no new name, no temporary file";
    // Still the five bytes of the placeholder, so the last name was not overwritten either.
    EXPECT_EQ(readFile(shotName(999, "bmp")).size(), 5u);
}

TEST_F(ScreenShot, AFailedWriteLeavesNoFileAndNoFrameStillAnswersFalse)
{
    TestDisplay display(6, 8, 8);
    // A frame without pixels cannot be written as a BMP.
    display.frame->releaseMem();
    EXPECT_FALSE(saveScreenShot(&display, ScreenShotFormat::Bmp));
    expectReleasedOnceWithoutPresenting(display);
    EXPECT_TRUE(shotsInHome().empty());

    TestDisplay absent(6, 8, 8);
    absent.available = false;
    EXPECT_FALSE(saveScreenShot(&absent, ScreenShotFormat::Chunk));
    // A display that hands out no frame must not get one released, unlike the failed write above,
    // where the frame had been obtained.
    EXPECT_TRUE(absent.presented.empty());
    EXPECT_FALSE(saveScreenShot(nullptr, ScreenShotFormat::Chunk));
    EXPECT_TRUE(shotsInHome().empty());
}

} // namespace

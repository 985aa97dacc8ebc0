/*
 * Builds small "ANI2" files in memory, loads them into a MemAnimation and compares the images it
 * then holds with bitmaps kept outside. One test writes the chunks through RiffFile, the other
 * puts them together with Bytes, and both hand the finished file to loadFile. The image id in
 * "AOBJ", the id, offset and size in "ADAT" and the bytes in "AIMG" have to agree, or the object
 * ends up without its picture.
 */
#include <mediacore/MemAnimation.h>

#include "AnimDescribe.h"
#include "AnimTestSupport.h"
#include "RunProgram.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <fstream>
#include <iterator>

using namespace animtest;

namespace {

bool loadFile(MemAnimation& animation, IFile* file)
{
    // The callers have just written the file, so its position has to go back to the beginning
    // before the loader reads.
    file->goStart();
    return animation.loadAnimation(file);
}

// Global version 1: the image tree in "ADAT" (root 4 with a left child 2),
// the pixel data of both in "AIMG".
TEST(AnimationFixture, AVersionOneHeaderReadsTheImageTreeOfGlobalVersionOne)
{
    PRBasic<RBitmap> root = makeImage(3, 2, 0x0000FF);
    PRBasic<RBitmap> left = makeImage(2, 2, 0x00FF00);
    PRBasic<RMemFile> file = new RMemFile;
    RiffFile riff;
    const auto picture = [&](int32_t id, RBitmap* b, int32_t offset) {
        return riff.createList("MPIC") && riff.createChunk("AINF") && riff.writeLong68k(id) &&
               riff.writeLong68k(offset) && riff.writeLong68k(static_cast<int32_t>(b->getMemSize())) &&
               b->writeBasicChunks(&riff) && riff.goUp();
    };
    // The left image's bytes follow directly after the root's, so the root's size serves both as
    // the left image's offset in "ADAT" and as the length of the first write to "AIMG".
    const int32_t leftAt = static_cast<int32_t>(root->getMemSize());
    // Writing one byte of "" stores just the terminating zero, an empty text. The 7 and 8 come
    // back from getOffset below.
    ASSERT_TRUE(riff.createRiff(file, "ANI2") && riff.createChunk("AHDR") && riff.writeWord68k(uint16_t{1}) &&
                riff.writeLong68k(int32_t{7}) && riff.writeLong68k(int32_t{8}) && riff.writeLong68k(int32_t{800}) &&
                riff.writeLong68k(int32_t{600}) && riff.write("", 1));
    ASSERT_TRUE(riff.createChunk("AOBJ") && riff.writeWord68k(uint16_t{1}) && riff.writeLong68k(int32_t{1}) &&
                riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{-1}) && riff.writeLong68k(int32_t{-1}) &&
                riff.writeLong68k(uint32_t{1}) && riff.writeLong68k(int32_t{1}) && riff.writeLong68k(uint32_t{4}));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(riff.writeLong68k(int32_t{0}));
    ASSERT_TRUE(riff.write("default", 8) && riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{0}));
    ASSERT_TRUE(riff.createList("ALST") && riff.createChunk("NAME") && riff.writeWord68k(uint16_t{1}) &&
                riff.write("", 1) && riff.goUp());
    // A tree of two nodes has three empty child places, and a "NONE" fills each: both under 2,
    // then the right one under 4.
    ASSERT_TRUE(riff.createList("ADAT") && picture(4, root, 0) && picture(2, left, leftAt) &&
                riff.createChunk("NONE") && riff.createChunk("NONE") && riff.createChunk("NONE") && riff.goUp());
    ASSERT_TRUE(riff.createChunk("AIMG") && riff.write(root->getMemPtr(), leftAt) &&
                riff.write(left->getMemPtr(), static_cast<int32_t>(left->getMemSize())) && riff.close());

    StRBasic<MemAnimation> animation;
    ASSERT_TRUE(loadFile(animation, file));
    EXPECT_EQ(animation.getOffset(), MSPoint(7, 8));
    ASSERT_NE(animation.getImage(2), nullptr);
    EXPECT_TRUE(animation.getImage(4)->getBitmap()->isEqual(root));
    EXPECT_TRUE(animation.getImage(2)->getBitmap()->isEqual(left));
    // Compares pointers: the object's sprite must share the loaded bitmap of image 4, not hold an
    // equal copy.
    EXPECT_EQ(animation.getObjects()->getFirst()->getSprite()->getBitmap(), animation.getImage(4)->getBitmap());
}

// "AIMG" may hold any image file the loader detects: a JPEG that ffmpeg
// makes from its test pattern.
TEST(AnimationFixture, AnImageOfAnotherFormatInAimgIsDetected)
{
    TempTree tree;
    const std::string jpeg = tree.path("frame.jpg");
    if (!runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=1", "-frames:v", "1", "-y",
              jpeg})) {
        // Where CI is set, a missing ffmpeg is a failure, so the test cannot drop out there
        // unnoticed; elsewhere it is skipped.
        if (std::getenv("CI"))
            FAIL() << "ffmpeg could not make a JPEG";
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    std::ifstream in(jpeg, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 100u);
    Bytes objects, tree2, table;
    objects.be16(1).be32(1).be32(0).be32(0xFFFFFFFF).be32(0xFFFFFFFF).be32(1).be32(1);
    objects.be32(9).be32(0).be32(0).be32(0).be32(0).text("default").be32(0).be32(0);
    Bytes name;
    name.be16(1).text("default");
    tree2.chunk("NAME", name);
    // One entry: image 9 at offset 0 of "AIMG", as long as the whole JPEG.
    table.be32(1).be32(9).be32(0).be32(static_cast<uint32_t>(bytes.size()));
    Bytes head;
    head.be16(2).be16(2).be32(0).be32(0).be32(800).be32(600).text("");
    Bytes body;
    body.chunk("AHDR", head).chunk("AOBJ", objects).list("ALST", tree2).chunk("AIMG", Bytes().raw(bytes)).chunk(
        "ADAT", table);
    const std::vector<uint8_t> file = Bytes::riff("ANI2", body).data;
    PRBasic<RMemFile> memory = new RMemFile;
    memory->write(file.data(), static_cast<int32_t>(file.size()));

    StRBasic<MemAnimation> animation;
    ASSERT_TRUE(loadFile(animation, memory));
    // The same JPEG decoded on its own is the reference, so the test does not depend on the exact
    // pixels an encoder produces.
    PRBasic<RMemFile> alone = new RMemFile;
    alone->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    alone->goStart();
    PRBasic<RBitmap> direct = new RBitmap;
    ASSERT_TRUE(direct->loadImage(alone, ""));
    RBitmap* pooled = animation.getImage(9)->getBitmap();
    EXPECT_EQ(pooled->getBitmapSize(), MSPoint(64, 48));
    EXPECT_TRUE(pooled->isEqual(direct));
}

} // namespace

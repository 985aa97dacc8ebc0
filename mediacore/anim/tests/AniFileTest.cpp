/*
 * Checks the animation file format from both sides. The fixture tests save a sample animation to a
 * temporary tree, take the file apart into its top-level chunks and load it back, comparing text
 * descriptions and pixels. The reader tests build files byte by byte from small chunk makers,
 * damage one part at a time and expect a refusal without a change event. Chunk sizes are
 * little-endian as in any RIFF file, while the numbers inside the ANI2 chunks are written
 * big-endian.
 */
#include <mediacore/MemAnimation.h>

#include "AnimDescribe.h"
#include "AnimTestSupport.h"

#include <vaultfs/RDiskFile.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

using namespace animtest;

namespace {

// Two objects (the second a child of the first's channel 1), nested folders,
// a mode-2 and a mode-1 clip, image 2 in several cells, image 7 in none.
void makeSample(MemAnimation& a)
{
    a.setOffset(MSPoint(5, 6));
    a.setText("Kopf");
    // The ids leave a gap before 7, so the image table has to store real ids rather than
    // positions.
    addImage(a, 1, 4, 3, 0x0000FF);
    addImage(a, 2, 2, 2, 0x00FF00);
    addImage(a, 3, 3, 1, 0xFF0000);
    addImage(a, 7, 1, 1, 0xFFFFFF);
    AnimObject* parent = addObject(a, 0, 2);
    AnimObject* child = addObject(a, 1, 1, 0, 1);
    // The resting cells meet the images in the order 1, 3, 2, which differs from the ascending
    // ids. The round-trip test relies on this to tell the order of the stored pictures from the
    // order of the table.
    setCell(parent->getBaseFrame(0), 1, 1, 2, 4, 3);
    setCell(parent->getBaseFrame(1), 3, 0, 0, 3, 1);
    parent->setChannelName(1, "Arm");
    parent->setValues(1, -3, 9);
    setCell(child->getBaseFrame(0), 2, 0, 0, 2, 2);
    child->setFlags(0);
    AnimListList* people = addFolder(a, a.getRootList(), "people");
    AnimListList* walkers = addFolder(a, people, "walkers");
    AnimListAnim* walk = addClip(a, walkers, "walk", 3,
                                 {{0, AnimObjectFrames::kModeCells, 2}, {1, AnimObjectFrames::kModeCells, 1}});
    walk->setStartState("left");
    walk->setFPS(12);
    // Offsets go negative and the image changes in the middle frame: frame 1 holds image 2 at (1,
    // -1) and image 3 at (10, 1), frame 2 holds image 2 at (2, -2) and (20, 1). Lost signs or
    // swapped frames and channels would therefore show in the description.
    for (int32_t f = 0; f < 3; ++f) {
        setCell(tableOf(walk, 0)->getFrame(f, 0), 2, f, -f, 2, 2);
        setCell(tableOf(walk, 0)->getFrame(f, 1), f == 1 ? 3 : 2, 10 * f, 1, 3, 1);
        setCell(tableOf(walk, 1)->getFrame(f, 0), 2, 0, f, 2, 2);
    }
    // A value unlike the first table's, so that the flag has to survive the file for this one
    // table.
    tableOf(walk, 1)->setVisible(false);
    AnimListAnim* nudge = addClip(a, a.getRootList(), "nudge", 2, {{0, AnimObjectFrames::kModeMove, 2}});
    // Cells of mode 1 carry positions only.
    setCell(tableOf(nudge, 0)->getFrame(1, 0), AnimFrameImage::kNoImage, 4, -2);
    setCell(tableOf(nudge, 0)->getFrame(1, 1), AnimFrameImage::kNoImage, 7, 8);
    // Mode 0 is the third kind of table, one whose cells take no bytes in the file.
    addClip(a, people, "still", 1, {{0, 0, 2}});
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One chunk in two forms: `whole` is what fileOf strings together again, `data` is what the tests
// look into.
struct TopChunk {
    std::string id;
    std::vector<uint8_t> whole; // header, data and padding
    std::vector<uint8_t> data;
};

// The top-level chunks of a RIFF file's bytes.
std::vector<TopChunk> topChunks(const std::vector<uint8_t>& file)
{
    std::vector<TopChunk> out;
    // The first 12 bytes are "RIFF", the file size and the form; the chunks begin behind them.
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t n = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | uint32_t(file[at + 7]) << 24;
        // A chunk of odd size is followed by a pad byte that its size does not count: 5 data bytes
        // take 8 + 5 + 1 = 14 bytes. Without the pad the next id would be read one byte early. The
        // size is taken as it stands, so the bytes have to be a well-formed file.
        const size_t end = at + 8 + n + (n % 2);
        TopChunk c;
        c.id.assign(file.begin() + at, file.begin() + at + 4);
        c.whole.assign(file.begin() + at, file.begin() + end);
        c.data.assign(file.begin() + at + 8, file.begin() + at + 8 + n);
        out.push_back(c);
        at = end;
    }
    return out;
}

// Joins the `whole` bytes under a fresh RIFF header, so chunks can be reordered, added or dropped
// without any size being mended by hand. The ids and `data` of the chunks are not consulted.
std::vector<uint8_t> fileOf(const std::vector<TopChunk>& chunks)
{
    Bytes body;
    for (const TopChunk& c : chunks)
        body.raw(c.whole);
    return Bytes::riff("ANI2", body).data;
}

// Reads a number of a chunk's contents; the chunk sizes have the opposite byte order and are
// decoded in topChunks.
int32_t be32At(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

bool samePixels(const RBitmap* a, const RBitmap* b)
{
    // The sizes are compared first, so the loops ask both bitmaps only for pixels that both have.
    if (a->getBitmapSize() != b->getBitmapSize())
        return false;
    for (int32_t y = 0; y < a->getBitmapSize().y; ++y)
        for (int32_t x = 0; x < a->getBitmapSize().x; ++x)
            if (a->getPixel(MSPoint(x, y)) != b->getPixel(MSPoint(x, y)))
                return false;
    return true;
}

bool loadBytes(MemAnimation& animation, const std::vector<uint8_t>& bytes)
{
    PRBasic<RMemFile> file = new RMemFile;
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position behind the last byte, and the load is to begin at the first.
    file->goStart();
    return animation.loadAnimation(static_cast<IFile*>(file));
}

class AnimationFile : public testing::Test {
protected:
    // Saves under the tree's Windows-style name and returns the path of the same file for the
    // standard library. A failed save is recorded by EXPECT_TRUE, but the calling test runs on.
    std::string save(MemAnimation& animation, const char* name)
    {
        EXPECT_TRUE(animation.saveAnimation(tree.windows(name).c_str()));
        return tree.path(name);
    }
    TempTree tree;
};

TEST_F(AnimationFile, AWrittenFileReadsBackTheSameAnimation)
{
    StRBasic<MemAnimation> source;
    makeSample(source);
    const std::string path = save(source, "walk.ani");
    StRBasic<MemAnimation> loaded;
    // The counter is attached before the load, so the single event expected below covers the whole
    // load and not one for each object or image.
    ChangeCounter counter(loaded);
    PRBasic<RDiskFile> disk = new RDiskFile;
    ASSERT_TRUE(disk->open(tree.windows("walk.ani").c_str(), RDiskFile::kModeRead));
    ASSERT_TRUE(loaded.loadAnimation(static_cast<IFile*>(disk)));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(describe(loaded), describe(source));
    for (int32_t id : {1, 2, 3, 7})
        EXPECT_TRUE(samePixels(loaded.getImage(id)->getBitmap(), source.getImage(id)->getBitmap())) << id;
    EXPECT_EQ(loaded.getObjects()->getFirst()->getSprite()->getAlpha(), 255) << "built after the load";

    // Every image once in "AIMG", the table in ascending ids covering it.
    const std::vector<TopChunk> chunks = topChunks(readBytes(path));
    // The pointers lead into `chunks`, which is const and outlives the map.
    std::map<std::string, const TopChunk*> byId;
    std::string order;
    for (const TopChunk& c : chunks) {
        byId[c.id] = &c;
        order += c.id + " ";
    }
    EXPECT_EQ(order, "AHDR AOBJ LIST AIMG ADAT ");
    const std::vector<uint8_t>& table = byId["ADAT"]->data;
    // A wrong count stops the test here, before the loop reads four records from a table that may
    // be shorter.
    ASSERT_EQ(be32At(table, 0), 4);
    int32_t lastId = -1, covered = 0;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    for (int32_t i = 0; i < 4; ++i) {
        // The table is a 4-byte count and then records of id, offset and length, 12 bytes each.
        // Record 1 thus has its id at 16, its offset at 20 and its length at 24.
        const int32_t id = be32At(table, 4 + 12 * i);
        EXPECT_GT(id, lastId);
        lastId = id;
        ranges.emplace_back(be32At(table, 8 + 12 * i), be32At(table, 12 + 12 * i));
        covered += ranges.back().second;
    }
    EXPECT_EQ(covered, static_cast<int32_t>(byId["AIMG"]->data.size())) << "each image stored once";
    // Resting images first (1, 3, 2), then the clips' and the rest (7).
    EXPECT_EQ(ranges[0].first, 0);
    // The ranges follow the ids 1, 2, 3, 7, so index 2 is image 3 and index 1 is image 2. Image 3
    // rests in the parent and is stored before image 2, which rests in the child.
    EXPECT_LT(ranges[2].first, ranges[1].first);
    EXPECT_GT(ranges[3].first, ranges[1].first);
}

TEST_F(AnimationFile, ChunksInAnyTopLevelOrderAndUnknownChunksLoadTheSame)
{
    StRBasic<MemAnimation> source;
    makeSample(source);
    std::vector<TopChunk> chunks = topChunks(readBytes(save(source, "a.ani")));
    // Reversed, the table comes before the pictures and the clips before the objects they refer
    // to, so the reader cannot count on having seen what a chunk depends on.
    std::reverse(chunks.begin(), chunks.end());
    TopChunk extra;
    Bytes junk;
    junk.chunk("JUNK", Bytes().be32(1));
    // Only `whole` is needed, since fileOf looks at nothing else.
    extra.whole = junk.data;
    // The unknown chunk lands between "AIMG" and "LIST", with known chunks on both sides, so the
    // reader has to step over it and carry on.
    chunks.insert(chunks.begin() + 2, extra);
    StRBasic<MemAnimation> loaded;
    ASSERT_TRUE(loadBytes(loaded, fileOf(chunks)));
    EXPECT_EQ(describe(loaded), describe(source));
}

TEST_F(AnimationFile, AnEmptyPoolWritesAnEmptyImageChunkAndACountOfZero)
{
    StRBasic<MemAnimation> source;
    addObject(source, 0, 1);
    std::map<std::string, std::vector<uint8_t>> data;
    for (const TopChunk& c : topChunks(readBytes(save(source, "empty.ani"))))
        data[c.id] = c.data;
    EXPECT_TRUE(data["AIMG"].empty());
    // The four zero bytes are the count alone, with no record behind it.
    EXPECT_EQ(data["ADAT"], std::vector<uint8_t>(4, 0));
    StRBasic<MemAnimation> loaded;
    EXPECT_TRUE(loadBytes(loaded, readBytes(tree.path("empty.ani"))));
    EXPECT_EQ(describe(loaded), describe(source));
}

TEST_F(AnimationFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    tree.file("old.ani", "old contents");
    StRBasic<MemAnimation> source;
    makeSample(source);
    // Image 3 stays in the pool and in the cells but has no bitmap to write, which makes the save
    // fail.
    static_cast<MemAnimImage*>(source.getImage(3))->setBitmap(nullptr);
    EXPECT_FALSE(source.saveAnimation(tree.windows("old.ani").c_str()));
    const std::vector<uint8_t> kept = readBytes(tree.path("old.ani"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
    // The old contents alone would not show a leftover, so the temporary name beside the target is
    // checked as well.
    EXPECT_FALSE(std::filesystem::exists(tree.path("old.ani.tmp")));
}

// Pieces of hand-made files.
Bytes header(uint16_t version, uint16_t global)
{
    Bytes b;
    b.be16(version);
    // Version 1 has no such word, so `global` is ignored for it.
    if (version >= 2)
        b.be16(global);
    b.be32(1).be32(2).be32(800).be32(600).text("h");
    return b;
}

// Writes a 16-bit version, the count and then the objects, each with its channel count as the
// fifth word. The damaged cases below rebuild this head by hand and put a bad number in one of
// those places.
Bytes objectChunk(int32_t count, int32_t channels)
{
    Bytes b;
    b.be16(1).be32(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        b.be32(static_cast<uint32_t>(i)).be32(0xFFFFFFFF).be32(0xFFFFFFFF).be32(1).be32(static_cast<uint32_t>(channels));
        for (int32_t c = 0; c < channels; ++c)
            b.be32(0).be32(0).be32(0).be32(0).be32(0).text("default").be32(0).be32(0);
    }
    return b;
}

Bytes nameChunk(const char* name, uint16_t version = 1)
{
    Bytes b;
    b.be16(version).text(name);
    return b;
}

// Writes a clip with a single object table. The cells are zeros, and their number is worked out
// from the arguments, so the chunk always matches its own counts; cases that need a mismatch write
// their bytes themselves.
Bytes clipChunk(const char* name, int32_t frames, int32_t mode, int32_t channels, uint16_t version = 1)
{
    Bytes b;
    b.be16(version).text(name).text("default").text("default").be32(static_cast<uint32_t>(frames)).be32(15).be32(1);
    b.be32(0).be32(1).be32(static_cast<uint32_t>(mode)).be32(static_cast<uint32_t>(channels));
    // A cell takes 2 words in mode 1, 5 in mode 2 and none in mode 0. Two frames of one channel in
    // mode 2 make 2 * 1 * 5 = 10 words, or 40 bytes.
    const int32_t cellWords = mode == 1 ? 2 : mode == 2 ? 5 : 0;
    for (int64_t i = 0; i < int64_t{frames} * channels * cellWords; ++i)
        b.be32(0);
    return b;
}

// The name goes first because a list drops the children that stand before it.
Bytes rootList(const Bytes& children)
{
    Bytes inner;
    inner.chunk("NAME", nameChunk("default")).raw(children.data);
    Bytes b;
    b.list("ALST", inner);
    return b;
}

// The count is the number of records unless one is given.
Bytes imageTable(std::initializer_list<std::array<int32_t, 3>> records, std::optional<int32_t> count = {})
{
    Bytes b;
    b.be32(static_cast<uint32_t>(count.value_or(static_cast<int32_t>(records.size()))));
    for (const auto& r : records)
        b.be32(static_cast<uint32_t>(r[0])).be32(static_cast<uint32_t>(r[1])).be32(static_cast<uint32_t>(r[2]));
    return b;
}

// A complete small file that loads as it stands. A case replaces or edits single members, and
// file() puts the chunks together only afterwards, so the chunk sizes fit the damaged contents and
// the damage itself is what the reader meets.
struct FileParts {
    Bytes ahdr = header(2, 2);
    Bytes aobj = objectChunk(1, 1);
    Bytes alst = rootList(Bytes().chunk("ANIM", clipChunk("idle", 2, 2, 1)));
    Bytes aimg;
    Bytes adat = imageTable({});
    std::string form = "ANI2";

    std::vector<uint8_t> file() const
    {
        Bytes body;
        body.chunk("AHDR", ahdr).chunk("AOBJ", aobj).raw(alst.data).chunk("AIMG", aimg).chunk("ADAT", adat);
        return Bytes::riff(form, body).data;
    }
};

TEST(AnimationFileReader, AnAlstLosesTheChildrenBeforeItsName)
{
    FileParts parts;
    Bytes inner;
    // One clip stands on each side of the name. The load succeeds, yet only the later clip can be
    // found.
    inner.chunk("ANIM", clipChunk("early", 1, 2, 1)).chunk("NAME", nameChunk("root")).chunk("ANIM",
                                                                                              clipChunk("late", 1, 2, 1));
    parts.alst = Bytes().list("ALST", inner);
    StRBasic<MemAnimation> loaded;
    ASSERT_TRUE(loadBytes(loaded, parts.file()));
    EXPECT_EQ(loaded.findAnim("early"), nullptr);
    EXPECT_NE(loaded.findAnim("late"), nullptr);
    EXPECT_STREQ(loaded.getRootList()->getName().getStr(), "root");
}

// One case per rule of the reader; every one must fail without an event.
TEST(AnimationFileReader, MalformedFilesAreRefusedWithoutEventOrBuild)
{
    Bytes deep;
    {
        Bytes level = Bytes().chunk("NAME", nameChunk("x"));
        // The loop wraps the innermost name in kMaxListDepth lists and the "ALST" after it adds
        // one more, so the nesting is one list deeper than that constant.
        for (int i = 0; i < MemAnimation::kMaxListDepth; ++i) {
            Bytes inner;
            inner.chunk("NAME", nameChunk("x")).list("ALST", level);
            level = inner;
        }
        deep.list("ALST", level);
    }
    struct Case {
        const char* what;
        std::function<void(FileParts&)> damage;
    };
    const Case cases[] = {
        {"unsupported AHDR version", [](FileParts& p) { p.ahdr = header(3, 2); }},
        {"unknown global version", [](FileParts& p) { p.ahdr = header(2, 3); }},
        {"unsupported AOBJ version", [](FileParts& p) { p.aobj.data[1] = 2; }},
        {"unsupported NAME version",
         [](FileParts& p) { p.alst = Bytes().list("ALST", Bytes().chunk("NAME", nameChunk("x", 2))); }},
        {"unsupported ANIM version",
         [](FileParts& p) { p.alst = rootList(Bytes().chunk("ANIM", clipChunk("idle", 1, 2, 1, 2))); }},
        {"header text without its end", [](FileParts& p) { p.ahdr.data.pop_back(); }},
        {"negative object count", [](FileParts& p) { p.aobj = Bytes().be16(1).be32(0xFFFFFFFF); }},
        {"object count beyond the chunk", [](FileParts& p) { p.aobj = Bytes().be16(1).be32(1000000); }},
        {"negative channel count", [](FileParts& p) {
             // The fifth word of the object is the channel count, here -1 when read as signed.
             p.aobj = Bytes().be16(1).be32(1).be32(0).be32(0).be32(0).be32(1).be32(0xFFFFFFFF);
         }},
        {"channel count beyond the chunk", [](FileParts& p) {
             p.aobj = Bytes().be16(1).be32(1).be32(0).be32(0).be32(0).be32(1).be32(0x7FFFFFFF);
         }},
        {"object-frames count beyond the chunk", [](FileParts& p) {
             Bytes b;
             // The last word claims 0x10000000 object tables, and the chunk ends right behind it.
             b.be16(1).text("a").text("default").text("default").be32(1).be32(15).be32(0x10000000);
             p.alst = rootList(Bytes().chunk("ANIM", b));
         }},
        {"negative frame count", [](FileParts& p) { p.alst = rootList(Bytes().chunk("ANIM", clipChunk("a", -1, 0, 1))); }},
        {"mode-1 cells beyond the chunk", [](FileParts& p) {
             Bytes clip;
             // 0x10000 frames of 0x8000 channels make 2^31 cells of 8 bytes, or 2^34 bytes. In 32
             // bits that product wraps to 0 and would seem to fit, so the reader's check has to be
             // done in a wider type.
             clip.be16(1).text("a").text("default").text("default").be32(0x10000).be32(15).be32(1);
             clip.be32(0).be32(1).be32(1).be32(0x8000);
             p.alst = rootList(Bytes().chunk("ANIM", clip));
         }},
        {"mode-2 cells beyond the chunk", [](FileParts& p) {
             Bytes clip;
             // Three frames of two channels need 6 * 20 = 120 bytes, and only one word of 4 bytes
             // follows.
             clip.be16(1).text("a").text("default").text("default").be32(3).be32(15).be32(1);
             clip.be32(0).be32(1).be32(2).be32(2).be32(0);
             p.alst = rootList(Bytes().chunk("ANIM", clip));
         }},
        {"bare cells beyond the cap", [](FileParts& p) {
             Bytes clip;
             // Mode 0 cells take no bytes, so the chunk's size says nothing against these 2^28
             // cells; only a cap of its own can refuse them.
             clip.be16(1).text("a").text("default").text("default").be32(0x10000).be32(15).be32(1);
             clip.be32(0).be32(1).be32(0).be32(0x1000);
             p.alst = rootList(Bytes().chunk("ANIM", clip));
         }},
        {"negative table channel count", [](FileParts& p) {
             Bytes clip;
             clip.be16(1).text("a").text("default").text("default").be32(1).be32(15).be32(1);
             clip.be32(0).be32(1).be32(0).be32(0xFFFFFFFF);
             p.alst = rootList(Bytes().chunk("ANIM", clip));
         }},
        {"folders nested too deep", [deep](FileParts& p) { p.alst = deep; }},
        {"image table count beyond the chunk", [](FileParts& p) { p.adat = imageTable({}, 1000); }},
        {"negative image table count", [](FileParts& p) { p.adat = imageTable({}, -1); }},
        {"image beyond AIMG", [](FileParts& p) {
             // The picture would run from 4 to 12 in a chunk of 8 bytes.
             p.aimg = Bytes().raw(std::string(8, 'x'));
             p.adat = imageTable({{1, 4, 8}});
         }},
        {"image at a negative offset", [](FileParts& p) {
             // The range ends at -4 + 8 = 4, inside the chunk, so a check of the end alone would
             // let it pass.
             p.aimg = Bytes().raw(std::string(8, 'x'));
             p.adat = imageTable({{1, -4, 8}});
         }},
        {"image that is no image file", [](FileParts& p) {
             // The range fits the chunk exactly, which leaves the contents as the reason for the
             // refusal.
             p.aimg = Bytes().raw(std::string(8, 'x'));
             p.adat = imageTable({{1, 0, 8}});
         }},
        {"missing AHDR", [](FileParts& p) { p.ahdr = Bytes(); }},
        {"old form of an unsupported version", [](FileParts& p) { p.form = "MANI"; }},
        {"unknown form", [](FileParts& p) { p.form = "ANI3"; }},
    };
    {
        // The undamaged file has to load with one event; otherwise every refusal below could come
        // from a fault in the shared parts.
        FileParts intact;
        StRBasic<MemAnimation> animation;
        ChangeCounter counter(animation);
        ASSERT_TRUE(loadBytes(animation, intact.file()));
        EXPECT_EQ(counter.count, 1);
    }
    for (const Case& c : cases) {
        FileParts parts;
        c.damage(parts);
        std::vector<uint8_t> bytes = parts.file();
        // The damage could only empty "AHDR", not remove it, so the chunk is cut out here;
        // FileParts writes it first. The match is by the text of `what`, so renaming the case
        // would leave an empty chunk in the test instead of a missing one.
        if (std::string(c.what) == "missing AHDR") {
            std::vector<TopChunk> chunks = topChunks(bytes);
            chunks.erase(chunks.begin());
            bytes = fileOf(chunks);
        }
        StRBasic<MemAnimation> animation;
        ChangeCounter counter(animation);
        EXPECT_FALSE(loadBytes(animation, bytes)) << c.what;
        EXPECT_EQ(counter.count, 0) << c.what;
        // The build calls are also run on the animation of a refused load, which has to withstand
        // them.
        animation.initBuild();
        animation.finishBuild();
    }
}

} // namespace

namespace {

// The old form: "DATA" version 2, then a picture index and the pictures.
std::vector<uint8_t> oldForm(uint32_t count, uint32_t offset, uint32_t length, const Bytes& body)
{
    // The picture index is little-endian, unlike the version word of "DATA" below.
    Bytes index;
    index.le32(count).le32(offset).le32(length).text("pic");
    Bytes data;
    data.be16(2);
    Bytes all;
    all.chunk("DATA", data).chunk("PICD", index).chunk("BODY", body);
    return Bytes::riff("MANI", all).data;
}

TEST(AnimationFileReader, OldFormPicturesOutsideTheirChunksAreRefused)
{
    // The fields before the last four bytes come to 4 + 4 + 2 + 4 + 4 = 18 bytes, so the whole
    // picture is 22 bytes long.
    Bytes picture;
    picture.le32(2).le32(1).raw(std::string(2, '\0')).le32(18).le32(20).raw(std::string(4, '\x01'));
    Bytes wide;
    wide.le32(0x7FFFFFFF).le32(1).raw(std::string(2, '\0')).le32(18).le32(20).raw(std::string(4, '\x01'));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // A length of 9 ends inside the 18 bytes of the head, and an offset of 4 with the full 22
    // bytes ends at 26, behind a body of 22.
    const Case cases[] = {
        {"shorter than its head", oldForm(1, 0, 9, picture)},
        {"beyond the body", oldForm(1, 4, static_cast<uint32_t>(picture.data.size()), picture)},
        {"more pictures than the index holds", oldForm(1000, 0, 26, picture)},
        {"more pixels than its bytes can describe", oldForm(1, 0, 26, wide)},
    };
    for (const Case& c : cases) {
        StRBasic<MemAnimation> animation;
        ChangeCounter counter(animation);
        EXPECT_FALSE(loadBytes(animation, c.file)) << c.what;
        EXPECT_EQ(counter.count, 0) << c.what;
        // No picture may stay in the list after a refusal, not even one read before the error was
        // met.
        EXPECT_EQ(animation.getImageList()->getRoot(), nullptr) << c.what;
    }
}

} // namespace

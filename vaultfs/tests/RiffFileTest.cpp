/*
 * Tests RiffFile from both sides: what it writes is compared with chunk files assembled here byte
 * by byte, and what it reads is printed as a one-line tree. The builders nest, since each returns
 * finished bytes that a surrounding list takes as content, and they work without RiffFile, so an
 * error in it cannot hide in the expected data. Writing follows the order createRiff, createList
 * or createChunk, write, close; reading goes readRiff, then goDown, goNext and goUp. The last test
 * ties some of the samples to the stored fuzz corpus.
 */
#include <vaultfs/RiffFile.h>

#include <vaultfs/RMemFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// ---- building chunk files byte by byte ----------------------------------

Bytes text(std::string const& s) { return Bytes(s.begin(), s.end()); }

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (Bytes const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// For 18 the little-endian bytes are 12 00 00 00 in hex, and the big-endian form is the same four
// bytes reversed.
Bytes length32(uint32_t v, bool bigEndian)
{
    Bytes le = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
                static_cast<unsigned char>(v >> 24)};
    return bigEndian ? Bytes(le.rbegin(), le.rend()) : le;
}

// A chunk with its header; RIFF pads odd data, FORM does not.
Bytes chunk(std::string const& id, Bytes const& data, bool bigEndian = false)
{
    // The stored length is that of the data without the padding: "abcde" states 5, yet the chunk
    // takes 8 + 5 + 1 = 14 bytes in a RIFF file.
    Bytes out = join({text(id), length32(static_cast<uint32_t>(data.size()), bigEndian), data});
    if (!bigEndian && data.size() % 2)
        out.push_back(0);
    return out;
}

// The type is the first four bytes of the list's data, so the stored length covers it as well as
// the children with their headers and padding. An empty list therefore states 4.
Bytes list(std::string const& id, std::string const& type, std::vector<Bytes> const& children, bool bigEndian = false)
{
    Bytes data = text(type);
    for (Bytes const& c : children)
        data.insert(data.end(), c.begin(), c.end());
    return chunk(id, data, bigEndian);
}

Bytes riff(std::string const& type, std::vector<Bytes> const& children) { return list("RIFF", type, children); }
// The flag reaches only the outer header. The children arrive as finished bytes, so each must
// itself be built with bigEndian set to true.
Bytes form(std::string const& type, std::vector<Bytes> const& children) { return list("FORM", type, children, true); }

PRBasic<RMemFile> memoryFile(Bytes const& bytes)
{
    PRBasic<RMemFile> file(new RMemFile);
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The write leaves the position behind the last byte, so it is put back before the file is
    // handed to a reader.
    file->goStart();
    return file;
}

Bytes contentOf(RMemFile& file) { return Bytes(file.getMemPtr(), file.getMemPtr() + file.getLength()); }

std::string name(RiffFile& f) { return f.getChunkName().getStr(); }

// Starts from the beginning of the chunk wherever the position stood, and leaves it at the chunk's
// end.
std::string dataOf(RiffFile& f)
{
    std::string out(static_cast<size_t>(f.getLength()), '\0');
    EXPECT_TRUE(f.goStart());
    EXPECT_TRUE(f.read(out.data(), f.getLength()));
    return out;
}

// The tree below the current list as "TYPE[ID:length ... LIST[...]]"; a "!"
// marks a list whose first header could not be read.
std::string outline(RiffFile& f)
{
    const std::string type = name(f);
    std::string out = type + "[";
    // A failed step down still enters the list: goUp below must succeed and lead back to the same
    // type. An empty list is no failure, and shows its placeholder as "....:0".
    if (!f.goDown()) {
        out += "!";
    } else {
        for (bool first = true;; first = false) {
            if (!first)
                out += " ";
            // A list prints its type through the recursion, which returns standing on that list
            // again, so goNext continues with its sibling.
            out += f.isChunkList() ? outline(f) : name(f) + ":" + std::to_string(f.getLength());
            if (!f.goNext())
                break;
        }
        // Running off the end of a list, or onto a header that cannot be used, leaves the
        // placeholder name behind.
        EXPECT_EQ(name(f), "....");
    }
    EXPECT_TRUE(f.goUp());
    EXPECT_EQ(name(f), type);
    return out + "]";
}

std::string outlineOf(Bytes const& bytes)
{
    // Gives "closed" when readRiff refuses the outer header, which sets such a file apart from
    // "TYPE[!]", where the form opened but its first chunk did not.
    PRBasic<RiffFile> f(new RiffFile);
    if (!f->readRiff(memoryFile(bytes)))
        return "closed";
    return outline(*f);
}

// Writes lists inside lists, an empty list and a one-character id.
Bytes writeNestedSample()
{
    PRBasic<RMemFile> out(new RMemFile);
    PRBasic<RiffFile> f(new RiffFile);
    EXPECT_TRUE(f->createRiff(out, "MPIC"));
    EXPECT_TRUE(f->createChunk("HEAD"));
    // Writes the high byte first even in a RIFF file, so the data is 1, 2, 3, 4 while the lengths
    // around it stay little-endian.
    EXPECT_TRUE(f->writeLong68k(0x01020304));
    EXPECT_TRUE(f->createList("FRMS"));
    EXPECT_TRUE(f->createChunk("FRM1"));
    EXPECT_TRUE(f->write("a", 1));
    // Starting a list finishes the open chunk "FRM1" first; its single byte gets a padding byte
    // before the new header.
    EXPECT_TRUE(f->createList("DEEP"));
    // A short id is filled up with spaces, so this one is stored and read back as "X   ".
    EXPECT_TRUE(f->createChunk("X"));
    EXPECT_TRUE(f->write("123", 3));
    EXPECT_TRUE(f->goUp()); // finishes "X" and "DEEP"
    EXPECT_EQ(name(*f), "....");
    EXPECT_TRUE(f->createList("NONE"));
    EXPECT_TRUE(f->goUp()); // an empty list
    EXPECT_TRUE(f->goUp()); // "FRMS"
    EXPECT_TRUE(f->createChunk("TAIL"));
    EXPECT_TRUE(f->write("tail!", 5));
    EXPECT_FALSE(f->goUp()); // the outer form is finished by close only
    EXPECT_TRUE(f->close());
    return contentOf(*out);
}

Bytes formSample()
{
    // The three bytes of "ODD " leave the following list at an odd offset, which a reader that
    // padded FORM files would miss.
    return form("ANI2", {chunk("ODD ", text("xyz"), true),
                         list("LIST", "SUBS", {chunk("VAL ", Bytes{0x12, 0x34}, true)}, true), chunk("END ", {}, true)});
}

// A memory file that refuses writes reaching past a limit, so that later
// steps of writing a chunk file can be made to fail.
class LimitedFile : public RMemFile {
public:
    explicit LimitedFile(int32_t limit) : limit(limit) {}
    bool write(void const* buffer, int32_t n) override
    {
        // The sum is formed in 64 bits so that a large n cannot overflow it. A refused write never
        // reaches the base class, so neither the content nor the position changes.
        return getPos() + static_cast<int64_t>(n) <= limit && RMemFile::write(buffer, n);
    }
    int32_t limit;
};

// ---- writing ---------------------------------------------------------------

TEST(RiffFile, ListLengthCountsTypeHeadersDataAndPadding)
{
    PRBasic<RMemFile> out(new RMemFile);
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->createRiff(out, "TEST"));
    ASSERT_TRUE(f->createList("INFO"));
    ASSERT_TRUE(f->createChunk("DATA"));
    ASSERT_TRUE(f->write("abcde", 5));
    // While the chunk is open its length is the 5 bytes written; the padding byte is added when
    // the chunk is finished and is not counted.
    EXPECT_EQ(f->getLength(), 5);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(contentOf(*out), riff("TEST", {list("LIST", "INFO", {chunk("DATA", text("abcde"))})}));
    // The list: 4 (type) + 8 (header) + 5 (data) + 1 (padding) = 18.
    EXPECT_EQ(Bytes(out->getMemPtr() + 16, out->getMemPtr() + 20), length32(18, false));
    EXPECT_EQ(out->getLength(), 8 + 4 + 8 + 18);
    // The file has 38 bytes, so index 37 is the last one, the padding byte.
    EXPECT_EQ(out->getMemPtr()[37], 0);
}

TEST(RiffFile, OddChunkIsPaddedAndTheNextHeaderFollowsThePad)
{
    PRBasic<RMemFile> out(new RMemFile);
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->createRiff(out, "TEST"));
    ASSERT_TRUE(f->createChunk("ODD "));
    ASSERT_TRUE(f->write("xyz", 3));
    ASSERT_TRUE(f->createChunk("NEXT"));
    ASSERT_TRUE(f->write("ab", 2));
    ASSERT_TRUE(f->close());
    // The next id lies 4 + 4 + 3 + 1 bytes after "ODD ".
    const Bytes expected = join({text("RIFF"), length32(4 + 12 + 10, false), text("TEST"), text("ODD "),
                                 length32(3, false), text("xyz"), Bytes{0}, text("NEXT"), length32(2, false), text("ab")});
    // The outer length is 26: 4 for the type, 12 for "ODD " (8 header, 3 data, 1 padding) and 10
    // for "NEXT" (8 header, 2 data).
    EXPECT_EQ(contentOf(*out), expected);

    PRBasic<RiffFile> back(new RiffFile);
    ASSERT_TRUE(back->readRiff(out));
    EXPECT_EQ(outline(*back), "TEST[ODD :3 NEXT:2]");
    // The outline ended with goUp, so the reader stands on the outer form again and can walk down
    // a second time.
    ASSERT_TRUE(back->goDown());
    ASSERT_TRUE(back->goNext());
    EXPECT_EQ(dataOf(*back), "ab");
}

TEST(RiffFile, WritesNestedListsThatReadBack)
{
    const Bytes written = writeNestedSample();
    const Bytes expected = riff("MPIC", {chunk("HEAD", Bytes{1, 2, 3, 4}),
                                         list("LIST", "FRMS",
                                              {chunk("FRM1", text("a")), list("LIST", "DEEP", {chunk("X   ", text("123"))}),
                                               list("LIST", "NONE", {})}),
                                         chunk("TAIL", text("tail!"))});
    EXPECT_EQ(written, expected);
    EXPECT_EQ(outlineOf(expected), "MPIC[HEAD:4 FRMS[FRM1:1 DEEP[X   :3] NONE[....:0]] TAIL:5]");
}

TEST(RiffFile, RewritingInsideAChunkDoesNotGrowIt)
{
    PRBasic<RMemFile> out(new RMemFile);
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->createRiff(out, "TEST"));
    ASSERT_TRUE(f->createChunk("DATA"));
    ASSERT_TRUE(f->write("abcdef", 6));
    // Seeking back inside an open chunk is allowed. "XY" then overwrites "bc", giving "aXYdef"
    // with the position at 3 and the length still 6.
    ASSERT_TRUE(f->goPos(1, IFile::kFromStart));
    ASSERT_TRUE(f->write("XY", 2));
    EXPECT_EQ(f->getLength(), 6);
    EXPECT_EQ(f->getPos(), 3);
    // One before the end is position 5, so the first Z replaces the "f" and the second is
    // appended, making 7 bytes.
    ASSERT_TRUE(f->goPos(-1, IFile::kFromEnd));
    ASSERT_TRUE(f->write("ZZ", 2)); // one byte past the end grows by one
    EXPECT_EQ(f->getLength(), 7);
    // Position 8 lies past the end of 7 bytes; the refused seek leaves the position alone.
    // Position 7 itself would be allowed.
    EXPECT_FALSE(f->goPos(8, IFile::kFromStart));
    EXPECT_EQ(f->getPos(), 7);
    ASSERT_TRUE(f->close());
    EXPECT_EQ(contentOf(*out), riff("TEST", {chunk("DATA", text("aXYdeZZ"))}));
}

TEST(RiffFile, WritingRefusesWhatItCannotDo)
{
    PRBasic<RiffFile> f(new RiffFile);
    EXPECT_FALSE(f->createChunk("DATA"));
    EXPECT_FALSE(f->write("a", 1));
    EXPECT_FALSE(f->createRiff(nullptr, "TEST"));

    PRBasic<RMemFile> out(new RMemFile);
    ASSERT_TRUE(f->createRiff(out, "TEST"));
    // One reference is held by this test and one by the RiffFile, which gives its own up in close.
    EXPECT_EQ(out->refCount(), 2);
    EXPECT_FALSE(f->write("a", 1)); // the form is a list
    ASSERT_TRUE(f->createChunk("DATA"));
    EXPECT_FALSE(f->write("a", -1));
    char c;
    // A file being written cannot be read, walked, buffered or cloned, and these refusals do not
    // harm the open chunk: close still succeeds.
    EXPECT_FALSE(f->read(&c, 1));
    EXPECT_FALSE(f->goDown());
    EXPECT_FALSE(f->goNext());
    EXPECT_FALSE(f->goHead());
    EXPECT_FALSE(f->bufferChunk());
    EXPECT_EQ(f->clone(), nullptr);
    EXPECT_EQ(name(*f), "....");
    EXPECT_TRUE(f->close());
    EXPECT_EQ(out->refCount(), 1);

    // Memory that cannot be written.
    unsigned char fixed[16] = {};
    PRBasic<RMemFile> readOnly(new RMemFile);
    readOnly->setExternalMemory(fixed, sizeof fixed);
    EXPECT_FALSE(f->createRiff(readOnly, "TEST"));
    // A createRiff that fails must not keep its reference to the file.
    EXPECT_EQ(readOnly->refCount(), 1);
}

TEST(RiffFile, FailedFinishingWritesAreReported)
{
    // Room for the form and the chunk header but not the chunk's padding.
    PRBasic<LimitedFile> out(new LimitedFile(12 + 8 + 3));
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->createRiff(out, "TEST"));
    ASSERT_TRUE(f->createChunk("DATA"));
    ASSERT_TRUE(f->write("abc", 3));
    // "abc" ends exactly at the limit of 23 bytes, so one more byte is refused and the chunk's
    // length stays 3.
    EXPECT_FALSE(f->write("d", 1));
    EXPECT_EQ(f->getLength(), 3);
    // A new chunk first has to finish "DATA", whose padding byte would be the 24th byte of the
    // file. The same missing byte makes close fail, but close still lets go of the file.
    EXPECT_FALSE(f->createChunk("NEXT"));
    EXPECT_FALSE(f->close());
    EXPECT_EQ(out->refCount(), 1);
}

// ---- reading ---------------------------------------------------------------

TEST(RiffFile, FormFilesAreBigEndianAndUnpadded)
{
    const Bytes bytes = formSample();
    EXPECT_EQ(bytes[8 + 4 + 8 + 3], 'L'); // no padding after the odd chunk
    EXPECT_EQ(outlineOf(bytes), "ANI2[ODD :3 SUBS[VAL :2] END :0]");

    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(memoryFile(bytes)));
    ASSERT_TRUE(f->goDown());
    // A list is found by its type, not by the id "LIST".
    ASSERT_TRUE(f->goNext("SUBS"));
    ASSERT_TRUE(f->goDown());
    uint16_t value = 0;
    EXPECT_TRUE(f->readWord68k(&value));
    EXPECT_EQ(value, 0x1234);
    EXPECT_TRUE(f->isEof());
}

TEST(RiffFile, EmptyListGivesThePlaceholderAndGoUpReturns)
{
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(memoryFile(riff("TEST", {list("LIST", "NONE", {}), chunk("DATA", text("ab"))}))));
    ASSERT_TRUE(f->goDown());
    ASSERT_TRUE(f->isChunkList());
    EXPECT_EQ(name(*f), "NONE");
    // A list's length leaves out the four type bytes, so the stored 4 reads as 0 here.
    EXPECT_EQ(f->getLength(), 0);
    // Going down into an empty list succeeds, unlike going down into a damaged one, and goUp is
    // needed afterwards as usual.
    EXPECT_TRUE(f->goDown());
    EXPECT_EQ(name(*f), "....");
    EXPECT_EQ(f->getLength(), 0);
    EXPECT_FALSE(f->isChunkList());
    EXPECT_FALSE(f->goNext());
    EXPECT_EQ(name(*f), "....");
    EXPECT_TRUE(f->goUp());
    EXPECT_EQ(name(*f), "NONE");
    EXPECT_TRUE(f->goNext());
    EXPECT_EQ(name(*f), "DATA");
    EXPECT_FALSE(f->goNext());
    EXPECT_FALSE(f->goNext()); // the placeholder stays at the end
    EXPECT_EQ(name(*f), "....");
    EXPECT_TRUE(f->goUp());
    EXPECT_EQ(name(*f), "TEST");
    EXPECT_FALSE(f->goUp()); // the outer form stays
    EXPECT_FALSE(f->goNext());
}

TEST(RiffFile, NavigatesByCountAndName)
{
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(memoryFile(riff(
        "TEST", {chunk("DATA", text("1")), chunk("CODE", text("22")), chunk("DATA", text("333")), chunk("LAST", {})}))));
    EXPECT_FALSE(f->goHead()); // the outer form has no enclosing list
    ASSERT_TRUE(f->goDown());
    // The search begins behind the current chunk, so standing on the first "DATA" it finds the
    // third chunk and not itself. The goHead variant below does test the first chunk.
    ASSERT_TRUE(f->goNext("DATA"));
    EXPECT_EQ(dataOf(*f), "333");
    ASSERT_TRUE(f->goHead("DATA")); // the first chunk carries the name: no move
    EXPECT_EQ(dataOf(*f), "1");
    ASSERT_TRUE(f->goHead("CODE"));
    EXPECT_EQ(dataOf(*f), "22");
    // The count starts at 0, so 3 is the fourth and last chunk, and 4 runs off the end onto the
    // placeholder.
    ASSERT_TRUE(f->goHead(3));
    EXPECT_EQ(name(*f), "LAST");
    EXPECT_FALSE(f->goHead(4));
    EXPECT_EQ(name(*f), "....");
    // From the placeholder goHead leads back to the first chunk; a failed search does not end the
    // walk for good.
    ASSERT_TRUE(f->goHead());
    ASSERT_TRUE(f->goNext(2));
    EXPECT_EQ(dataOf(*f), "333");
    // A count of zero stays where it is and succeeds.
    EXPECT_TRUE(f->goNext(0));
    EXPECT_FALSE(f->goNext("NONE"));
    EXPECT_EQ(name(*f), "....");
    ASSERT_TRUE(f->goHead("LAST"));
    EXPECT_EQ(f->getLength(), 0);
}

TEST(RiffFile, ReadsAndSeeksStayInsideTheChunk)
{
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(memoryFile(riff("TEST", {chunk("DATA", text("0123456789")), chunk("NEXT", text("zz"))}))));
    ASSERT_TRUE(f->goDown());
    EXPECT_EQ(f->getLength(), 10);
    struct Case {
        int32_t offset;
        uint16_t origin;
        bool result;
        int32_t pos;
    };
    // Origin 0 counts from the start, 1 from the current position and 3 from the end; 2 is
    // refused. From position 4 in 10 bytes, 2 from the current place gives 6 and -2 from the end
    // gives 8. Position 10, right behind the data, is allowed, but 11 and -1 are not.
    constexpr Case kCases[] = {{3, 0, true, 3},   {2, 1, true, 6},    {-2, 3, true, 8},  {11, 0, false, 4},
                               {-5, 1, false, 4}, {1, 3, false, 4},   {10, 0, true, 10}, {0, 2, false, 4}};
    for (Case const& c : kCases) {
        // Each case starts from 4 again, so a refused seek shows as an unchanged 4.
        ASSERT_TRUE(f->goPos(4, IFile::kFromStart));
        EXPECT_EQ(f->goPos(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(f->getPos(), c.pos) << c.offset << " from " << c.origin;
    }
    ASSERT_TRUE(f->goPos(7, IFile::kFromStart));
    char out[4] = {'-', '-', '-', '-'};
    EXPECT_FALSE(f->read(out, 4)); // only 3 left: nothing is read
    EXPECT_EQ(std::string(out, 4), "----");
    EXPECT_EQ(f->getPos(), 7);
    EXPECT_TRUE(f->read(out, 3));
    EXPECT_EQ(std::string(out, 3), "789");
    EXPECT_TRUE(f->isEof());
    EXPECT_FALSE(f->read(out, 1));
}

TEST(RiffFile, OtherOuterIdsLeaveTheFileClosed)
{
    // The sources are a complete file with a different outer id, an id without its length and
    // type, and no bytes at all.
    for (Bytes const& bytes : {join({text("RIFX"), length32(4, false), text("TEST")}), text("RIFF"), Bytes{}}) {
        PRBasic<RMemFile> source = memoryFile(bytes);
        PRBasic<RiffFile> f(new RiffFile);
        EXPECT_FALSE(f->readRiff(source));
        // The refused file is not kept, and the reader then answers like one that was never
        // opened, even refusing a seek to 0.
        EXPECT_EQ(source->refCount(), 1);
        EXPECT_EQ(name(*f), "....");
        EXPECT_EQ(f->getLength(), 0);
        EXPECT_EQ(f->getPos(), 0);
        EXPECT_TRUE(f->isEof());
        EXPECT_FALSE(f->isChunkList());
        EXPECT_FALSE(f->goDown());
        EXPECT_FALSE(f->goPos(0, IFile::kFromStart));
        EXPECT_EQ(f->clone(), nullptr);
    }
    EXPECT_FALSE(PRBasic<RiffFile>(new RiffFile)->readRiff(nullptr));
}

TEST(RiffFile, DamagedLengthsEndTheWalkWithoutLeavingTheirList)
{
    const Bytes good = chunk("GOOD", text("ok"));
    // A RIFF list header stating `length`, followed by `content` as it is.
    auto listOfLength = [](uint32_t length, Bytes const& content) {
        return join({text("LIST"), length32(length, false), content});
    };
    // The expected outline shows how far the walk got: a bad header after a good chunk ends the
    // list quietly, while a bad first header gives "!".
    struct Case {
        const char* what;
        Bytes file;
        const char* outline;
    };
    // The enclosing lengths are mostly computed correctly, so one wrong length is tested at a
    // time. For the chunk past its list, the list states 4 + 10 bytes: type, chunk header and two
    // data bytes. The chunk claims 6, which would run four bytes into "GOOD". It is refused
    // although the form has room, and the walk resumes at "GOOD" because the list's own length is
    // right. A missing padding byte at the very end is no damage.
    const Case kCases[] = {
        {"outer length past the file", join({text("RIFF"), length32(100, false), text("TEST"), good}), "closed"},
        {"outer length without room for the type", join({text("RIFF"), length32(3, false), text("TESTxxxx")}),
         "closed"},
        {"outer length 0xFFFFFFFF", join({text("RIFF"), length32(0xFFFFFFFF, false), text("TEST")}), "closed"},
        {"chunk longer than its list", riff("TEST", {good, join({text("HUGE"), length32(1000, false), text("xx")})}),
         "TEST[GOOD:2]"},
        {"chunk length 0x80000000", riff("TEST", {join({text("HUGE"), length32(0x80000000, false)}), good}),
         "TEST[!]"},
        {"list too short for its type", riff("TEST", {good, listOfLength(2, text("AB")), good}), "TEST[GOOD:2]"},
        {"list longer than the form", riff("TEST", {listOfLength(40, join({text("SUBS"), good}))}), "TEST[!]"},
        {"chunk past its list but inside the form",
         riff("TEST", {listOfLength(4 + 10, join({text("SUBS"), text("DATA"), length32(6, false), text("12")})),
                       good}),
         "TEST[SUBS[!] GOOD:2]"},
        {"truncated header at the end of a list", riff("TEST", {good, text("HEA")}), "TEST[GOOD:2]"},
        {"list with a partial first header", riff("TEST", {listOfLength(7, text("SUBSabc")), Bytes{0}, good}),
         "TEST[SUBS[!] GOOD:2]"},
        {"padding of the last chunk beyond the form",
         join({text("RIFF"), length32(4 + 8 + 3, false), text("TEST"), text("LAST"), length32(3, false), text("abc")}),
         "TEST[LAST:3]"},
    };
    for (Case const& c : kCases)
        EXPECT_EQ(outlineOf(c.file), c.outline) << c.what;
}

TEST(RiffFile, BufferedChunksReadFromMemory)
{
    const Bytes bytes = riff("TEST", {list("LIST", "SUBS", {chunk("ONE ", text("first")), chunk("TWO ", text("2nd"))}),
                                      chunk("NULL", {})});
    PRBasic<RMemFile> source = memoryFile(bytes);
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(source));
    ASSERT_TRUE(f->goDown());
    // Buffering a list takes in its whole content, so the chunks below it come from memory too. A
    // second call finds it buffered and succeeds.
    ASSERT_TRUE(f->bufferChunk()); // the list "SUBS"
    EXPECT_TRUE(f->bufferChunk());

    // Reads below the buffered list no longer look at the source.
    std::fill(source->getMemPtr() + 12, source->getMemPtr() + source->getLength(), 'Z');
    ASSERT_TRUE(f->goDown());
    EXPECT_EQ(name(*f), "ONE ");
    EXPECT_EQ(dataOf(*f), "first");
    ASSERT_TRUE(f->goPos(-2, IFile::kFromEnd));
    char two[2];
    ASSERT_TRUE(f->read(two, 2));
    EXPECT_EQ(std::string(two, 2), "st");
    ASSERT_TRUE(f->goNext());
    EXPECT_EQ(name(*f), "TWO ");
    EXPECT_EQ(dataOf(*f), "2nd");
    EXPECT_FALSE(f->goNext());
    ASSERT_TRUE(f->goUp());

    // The next header is read from the (now overwritten) source again.
    EXPECT_FALSE(f->goNext());
}

TEST(RiffFile, BufferingChecksTheSourceAndEmptyChunks)
{
    const Bytes bytes = riff("TEST", {chunk("NULL", {}), chunk("DATA", text("abcdef"))});
    PRBasic<RMemFile> source = memoryFile(bytes);
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(source));
    ASSERT_TRUE(f->goDown());
    EXPECT_TRUE(f->bufferChunk()); // length 0
    ASSERT_TRUE(f->goNext());
    ASSERT_TRUE(f->goPos(2, IFile::kFromStart));
    // The source shrank after the header was read.
    source->clear();
    // The six bytes promised by the header are gone, so buffering fails and the position stays at
    // 2 as before the call.
    EXPECT_FALSE(f->bufferChunk());
    EXPECT_EQ(f->getPos(), 2);
}

TEST(RiffFile, CloneStandsAtTheSamePlaceAndMovesAlone)
{
    const Bytes bytes = riff("TEST", {chunk("HEAD", text("h")), list("LIST", "SUBS", {chunk("ONE ", text("first")),
                                                                                       chunk("TWO ", text("2nd"))})});
    PRBasic<RiffFile> f(new RiffFile);
    ASSERT_TRUE(f->readRiff(memoryFile(bytes)));
    ASSERT_TRUE(f->goDown());
    ASSERT_TRUE(f->goNext());
    // Buffering before the clone checks that a copy also works while it stands inside a buffered
    // list.
    ASSERT_TRUE(f->bufferChunk());
    ASSERT_TRUE(f->goDown());
    ASSERT_TRUE(f->goPos(1, IFile::kFromStart));

    IFile* raw = f->clone();
    ASSERT_NE(raw, nullptr);
    // The clone comes without a reference, so the caller has to take one, as the PRBasic below
    // does.
    EXPECT_EQ(raw->refCount(), 0);
    PRBasic<RiffFile> copy(static_cast<RiffFile*>(raw));
    EXPECT_EQ(name(*copy), "ONE ");
    EXPECT_EQ(copy->getPos(), 1);
    char c;
    ASSERT_TRUE(copy->read(&c, 1));
    EXPECT_EQ(c, 'i');
    ASSERT_TRUE(copy->goNext());
    EXPECT_EQ(dataOf(*copy), "2nd");
    // The copy knows the enclosing lists as well, so it can leave "SUBS" and reach the chunks of
    // the outer form.
    ASSERT_TRUE(copy->goUp());
    EXPECT_EQ(name(*copy), "SUBS");
    ASSERT_TRUE(copy->goHead());
    EXPECT_EQ(name(*copy), "HEAD");

    // The copy has read, moved and gone up by now, and the original still stands at position 1 of
    // "ONE ".
    EXPECT_EQ(name(*f), "ONE ");
    EXPECT_EQ(f->getPos(), 1);
    EXPECT_EQ(dataOf(*f), "first");
}

TEST(RiffFile, ReadsAChunkFileInsideAChunk)
{
    const Bytes inner = riff("INNR", {chunk("DATA", text("deep"))});
    PRBasic<RiffFile> outer(new RiffFile);
    ASSERT_TRUE(outer->readRiff(memoryFile(riff("OUTR", {chunk("BLOB", inner)}))));
    ASSERT_TRUE(outer->goDown());
    PRBasic<RiffFile> nested(new RiffFile);
    // The current chunk "BLOB" serves as the whole file for the second reader, which sees the
    // inner outer header at its start.
    ASSERT_TRUE(nested->readRiff(outer));
    EXPECT_EQ(outline(*nested), "INNR[DATA:4]");
}

// The fuzz target's seed corpus holds these files. With KULISSE_WRITE_SEEDS
// set in the environment the test writes them instead of comparing.
TEST(RiffFile, SeedCorpusHoldsTheseSamples)
{
    // Three steps up from this source file lead out of tests and vaultfs to the folder that holds
    // fuzz. The path comes from the compiler, so the test needs the source tree in place when it
    // runs.
    const std::filesystem::path dir =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus" / "chunk_file";
    struct Seed {
        const char* file;
        Bytes bytes;
    };
    const Seed kSeeds[] = {
        {"riff_nested_lists.riff", writeNestedSample()},
        {"riff_odd_padding.riff",
         riff("WAVE", {chunk("fmt ", text("abc")), list("LIST", "INFO", {chunk("INAM", text("Anna"))}),
                       chunk("data", text("12345"))})},
        {"form_big_endian.form", formSample()},
        {"form_nested_form.form",
         form("ANC2", {list("FORM", "MANI", {chunk("FRAM", Bytes{0, 1, 2}, true)}, true), list("LIST", "NONE", {}, true),
                       chunk("VAL ", Bytes{1, 2, 3, 4, 5}, true)})},
        {"riff_damaged_length.riff",
         riff("TEST", {chunk("GOOD", text("ok")), join({text("HUGE"), length32(1000, false), text("xx")})})},
    };
    // The variable only has to be set; its value does not matter.
    const bool writeSeeds = std::getenv("KULISSE_WRITE_SEEDS") != nullptr;
    for (Seed const& seed : kSeeds) {
        const std::filesystem::path path = dir / seed.file;
        if (writeSeeds) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<char const*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A seed that
        // cannot be opened reads as no bytes and fails the comparison.
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.bytes) << path;
    }
}

} // namespace

/*
 * Checks the owning string class by its text and, through InspectedString, by its block size and
 * head-room. The text lies behind an optional head-room in a block whose size is a power of two:
 * cuts at the front only enlarge the head-room, appends and tail cuts can resize the block, and
 * normalize moves the text back to the start. One test runs random edits on two strings side by
 * side to hold the inline appends to the general one. The others use fixed input, with TestMemFile
 * standing in for a file where one is needed, and the last ones turn to MNString and RMString.
 */
#include <corelib/MString.h>

#include <corelib/MCharset.h>
#include <corelib/MNString.h>
#include <corelib/RMString.h>

#include "TestMemFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// Exposes the block layout that the capacity rule is about.
struct InspectedString : MString {
    using MString::MString;
    // Counts the whole block: head-room, text and closing NUL together.
    int32_t blockSize() const { return capacity; }
    int32_t headRoomSize() const { return headRoom(); }
    char const* blockStart() const { return block; }
};

TEST(MString, CapacityGrowsInPowersOfTwo)
{
    InspectedString s;
    EXPECT_EQ(s.blockSize(), 0);
    s += 'a';
    EXPECT_EQ(s.blockSize(), 32);
    // 31 characters and the NUL fill the 32 bytes exactly, so the next character doubles the
    // block.
    while (s.strLen() < 31)
        s += 'a';
    EXPECT_EQ(s.blockSize(), 32);
    s += 'b';
    EXPECT_EQ(s.strLen(), 32);
    EXPECT_EQ(s.blockSize(), 64);
    // 32 + 31 = 63 characters and the NUL just fit into 64 bytes; one more needs 65 and so gives
    // 128.
    s += MString("0123456789012345678901234567890");
    EXPECT_EQ(s.strLen(), 63);
    EXPECT_EQ(s.blockSize(), 64);
    s += "x";
    EXPECT_EQ(s.blockSize(), 128);
    // A tail cut gives memory back: the 4 characters left and their NUL need only the smallest
    // block.
    s.removeTail(60);
    EXPECT_EQ(s.blockSize(), 32);
    EXPECT_EQ(s.getStr()[s.strLen()], '\0');
}

// The inline appends of a character or a view must leave exactly what the
// general append (through printapp) leaves: text, block size and head-room,
// from every state the edits reach (reserved blocks, head-room, a fresh
// string). A character appended to a text emptied from the front is the one
// exception, checked below.
TEST(MString, InlineAppendsMatchTheGeneralAppend)
{
    std::mt19937 rng(2718);
    std::uniform_int_distribution<int> op(0, 11), small(0, 40), letter('a', 'z');
    InspectedString fast, general;
    // Edits other than appends go to both strings, so that the next append starts from equal
    // states.
    auto bothDo = [&](auto edit) {
        edit(fast);
        edit(general);
    };
    for (int step = 0; step < 20000; ++step) {
        const int n = small(rng);
        switch (op(rng)) {
        case 0: case 1: case 2: case 3: {
            const char c = static_cast<char>(letter(rng));
            fast += c;
            // Here the two appends differ on purpose: after a cut that emptied the text, the
            // general one acts as a set and drops the head-room. general therefore takes the
            // character through += as well, or the two would drift apart.
            if (general.strLen() == 0 && general.blockSize() != 0)
                general += c;
            else
                general.printapp("%c", c);
            break;
        }
        case 4: case 5: {
            std::string word(static_cast<size_t>(n), static_cast<char>(letter(rng)));
            // n may be 0, so appends of nothing are compared too.
            fast += MCString(word.data(), n);
            general.printapp("%.*s", n, word.c_str());
            break;
        }
        case 6: bothDo([&](MString& s) { s.removeHead(n); }); break;
        case 7: bothDo([&](MString& s) { s.removeTail(n / 4); }); break;
        case 8: bothDo([&](MString& s) { s.setMemLen(s.strLen() + n * 8); }); break;
        case 9: bothDo([&](MString& s) { s.setOffset(n); }); break;
        // clear is reached for only 6 of the 41 values of n, so texts can build up between clears.
        case 10: bothDo([&](MString& s) { if (n % 8 == 0) s.clear(); else s.normalize(); }); break;
        default:
            // An empty view and a NUL must change nothing: general gets no edit here, and the
            // checks below still expect equality.
            fast += MCString();
            fast += '\0';
            break;
        }
        ASSERT_STREQ(fast.getStr(), general.getStr()) << "step " << step;
        ASSERT_EQ(fast.strLen(), general.strLen()) << "step " << step;
        ASSERT_EQ(fast.blockSize(), general.blockSize()) << "step " << step;
        ASSERT_EQ(fast.headRoomSize(), general.headRoomSize()) << "step " << step;
    }

    // A character appended to a text emptied from the front stays in the
    // block, after the head-room, while the block is right for it.
    InspectedString emptied(std::string(40, 'a').c_str());
    // The 40 characters and their NUL took a block of 64. After the cut, 40 bytes of head-room,
    // the 'x' and the NUL need 42, for which 64 is still the right size, so nothing moves.
    emptied.removeHead(40);
    emptied += 'x';
    EXPECT_STREQ(emptied.getStr(), "x");
    EXPECT_EQ(emptied.blockSize(), 64);
    EXPECT_EQ(emptied.headRoomSize(), 40);
    emptied.removeHead(1);
    emptied.setOffset(0);
    emptied += MCString("yz");
    EXPECT_STREQ(emptied.getStr(), "yz");
}

// Appended words are copied by length class (1-3, 4-7, 8-15, 16-32, longer):
// every length across the class edges, onto texts that keep their block and
// texts that must grow, gives exactly the characters of std::string.
TEST(MString, AppendedWordsOfEveryLengthKeepTheirCharacters)
{
    // The 48 characters, '!' to 'P', are all different, so a byte that is lost, doubled or shifted
    // shows.
    std::string source;
    for (int i = 0; i < 48; ++i)
        source += static_cast<char>('!' + i);
    // The prefix sets the room left: 31 fills its block, so the first append must grow it, while 1
    // leaves room for 30 more characters.
    for (const int prefix : {1, 5, 20, 31, 60}) {
        for (int n = 1; n <= 48; ++n) {
            MString s(std::string(static_cast<size_t>(prefix), '.').c_str());
            std::string expected(static_cast<size_t>(prefix), '.');
            s += MCString(source.data(), n);
            s += MCString(source.data() + 48 - n, n);
            expected.append(source, 0, static_cast<size_t>(n)).append(source, static_cast<size_t>(48 - n));
            ASSERT_EQ(std::string(s.getStr(), static_cast<size_t>(s.strLen())), expected) << prefix << " + " << n;
            ASSERT_EQ(s.getStr()[s.strLen()], '\0') << prefix << " + " << n;
        }
    }
}

TEST(MString, RemoveHeadMovesNoBytes)
{
    InspectedString s("abcdef");
    char const* before = s.getStr();
    s.removeHead(3);
    EXPECT_STREQ(s.getStr(), "def");
    EXPECT_EQ(s.getStr(), before + 3);
    EXPECT_EQ(s.headRoomSize(), 3);
    s += 'g';
    EXPECT_STREQ(s.getStr(), "defg");
    // set writes from the start of the block again and so gives up the head-room.
    s.set("x");
    EXPECT_STREQ(s.getStr(), "x");
    EXPECT_EQ(s.headRoomSize(), 0);

    // Appending to a string emptied from the front is a set: no head-room.
    InspectedString t("abcdef");
    t.removeHead(6);
    EXPECT_EQ(t.headRoomSize(), 6);
    t += "yz";
    EXPECT_STREQ(t.getStr(), "yz");
    EXPECT_EQ(t.headRoomSize(), 0);
}

TEST(MString, OffsetAndNormalizeMoveTheText)
{
    InspectedString s("hello");
    // The head-room can come out larger than asked, here 64 for 40. With 5 characters and the NUL
    // that makes 70 bytes, hence a block of 128.
    s.setOffset(40);
    EXPECT_EQ(s.headRoomSize(), 64);
    EXPECT_STREQ(s.getStr(), "hello");
    EXPECT_EQ(s.blockSize(), 128);
    s.normalize();
    EXPECT_EQ(s.headRoomSize(), 0);
    EXPECT_EQ(s.blockSize(), 32);
    EXPECT_STREQ(s.getStr(), "hello");
    s.setOffset(-1);
    EXPECT_EQ(s.headRoomSize(), 0);
}

TEST(MString, EmptyStringsNeverGiveNull)
{
    MString s;
    EXPECT_STREQ(s.getStr(), "");
    // getStr gives a readable empty text in place of a missing one; only getStrPtr shows the null
    // pointer.
    EXPECT_EQ(s.getStrPtr(), nullptr);
    EXPECT_STREQ(static_cast<char const*>(s), "");
    s = "abc";
    s = "";
    EXPECT_EQ(s.getStrPtr(), nullptr);
    // A NUL is not appended: it would count in the length but end the text for C functions.
    s += '\0';
    EXPECT_EQ(s.strLen(), 0);
    MString t("q");
    t += '\0';
    EXPECT_STREQ(t.getStr(), "q");
}

TEST(MString, CopiesFromViewsTakeExactlyTheirLength)
{
    // raw has no NUL, so the copy must go by the length of the view and add its own.
    char const raw[] = {'a', 'b', 'c'};
    MString s(MCString(raw, 2));
    EXPECT_STREQ(s.getStr(), "ab");
    MString copy(s);
    s.setChr(0, 'z');
    EXPECT_STREQ(copy.getStr(), "ab");
    EXPECT_STREQ(s.getStr(), "zb");
    // Outside the text getChr answers NUL, even right after a setChr to that position.
    s.setChr(5, 'q');
    EXPECT_EQ(s.getChr(5), '\0');
    EXPECT_EQ(s.getChr(-1), '\0');
}

TEST(MString, SelfReferencingEditsWorkInPlace)
{
    MString s("hello");
    // Both positions are included: 1 to 3 of "hello" is "ell". Reversed ones are swapped, so 4, 2
    // below reads positions 2 to 4.
    s.setR(s, 1, 3);
    EXPECT_STREQ(s.getStr(), "ell");
    s.setN(s, 2);
    EXPECT_STREQ(s.getStr(), "el");
    s += s;
    EXPECT_STREQ(s.getStr(), "elel");
    MString r("abcdef");
    r.setR(r, 4, 2);
    EXPECT_STREQ(r.getStr(), "cde");
    // A view into the string's own text, assigned back to it.
    MString v("0123456789");
    // The source lies inside the text it replaces, so its bytes must stay readable until they are
    // copied, and the copy must cope with overlap.
    v.set(MCString(v.getStr() + 2, 3));
    EXPECT_STREQ(v.getStr(), "234");
    MString w("abc");
    w += MCString(w.getStr(), 3);
    EXPECT_STREQ(w.getStr(), "abcabc");
}

TEST(MString, SetNAndSetRFromAnotherString)
{
    MString src("hello");
    MString s;
    EXPECT_STREQ(s.setN(src, 3).getStr(), "hel");
    // A count beyond the end is cut to the text; a negative one gives an empty string.
    EXPECT_STREQ(s.setN(src, 99).getStr(), "hello");
    EXPECT_STREQ(s.setN(src, -1).getStr(), "");
    EXPECT_STREQ(s.setR(src, 2, 99).getStr(), "llo");
    EXPECT_STREQ(s.setR(MString(), 0, 2).getStr(), "");
}

TEST(MString, TrimAndTailCuts)
{
    MString s(" \tab \r\n");
    s.trim(MCharset::getSet(16));
    EXPECT_STREQ(s.getStr(), "ab");
    MString path("Common\\Cursor\\Arrow.ani");
    // The cut stops behind the last separator and keeps it. Without one the whole text goes, as
    // with none below.
    path.removeTailUntil(MCharset('\\'));
    EXPECT_STREQ(path.getStr(), "Common\\Cursor\\");
    MString none("abc");
    none.removeTailUntil(MCharset('/'));
    EXPECT_EQ(none.strLen(), 0);
}

TEST(MString, FindsCharacters)
{
    MString s("hello");
    // The search begins after the given position: from 1 it finds 2, from 2 it finds 3, and from
    // 4, the last one, nothing is left.
    EXPECT_EQ(s.findNextChr(1, 'l'), 2);
    EXPECT_EQ(s.findNextChr(2, 'l'), 3);
    EXPECT_EQ(s.findFirstChr('h'), 0);
    EXPECT_EQ(s.findFirstChr('z'), -1);
    EXPECT_EQ(s.findNextChr(4, 'o'), -1);
}

TEST(MString, CaseAndRepeat)
{
    // The pairs follow Windows-1252: E4 and C4 are 20 hex apart, FF pairs with 9F, and DF has no
    // capital and stays.
    MString s("a\xE4\xFF\xDF");
    s.toupper();
    EXPECT_STREQ(s.getStr(), "A\xC4\x9F\xDF");
    s.tolower();
    EXPECT_STREQ(s.getStr(), "a\xE4\xFF\xDF");
    s.setString(3, '-');
    EXPECT_STREQ(s.getStr(), "---");
    s.setString(0, '-');
    EXPECT_EQ(s.getStrPtr(), nullptr);
}

TEST(MString, PrintfHasNoLengthLimit)
{
    MString s;
    s.printf("%d-%s", 42, "x");
    EXPECT_STREQ(s.getStr(), "42-x");
    s.printapp("/%03d", 7);
    EXPECT_STREQ(s.getStr(), "42-x/007");

    std::string big(30000, 'q');
    s.printf("<%s>", big.c_str());
    EXPECT_EQ(s.strLen(), 30002);
    EXPECT_EQ(std::string(s.getStr()), "<" + big + ">");
    // The argument is the text being extended, so it must be formatted before the old block is
    // given up: 2 * 30002 = 60004.
    s.printapp("%s", s.getStr());
    EXPECT_EQ(s.strLen(), 60004);

    MString self("ab");
    self.printf("%s%s", self.getStr(), self.getStr());
    EXPECT_STREQ(self.getStr(), "abab");
}

TEST(MString, ReadsWholeFiles)
{
    TestMemFile file(Bytes{'a', 0, 'b'});
    // The whole file is read although its position is 2, and the zero byte inside counts as
    // content.
    file.pos = 2;
    MString s("old");
    ASSERT_TRUE(s.readFromFile(&file));
    EXPECT_EQ(s.strLen(), 3);
    EXPECT_EQ(s.getChr(2), 'b');
    EXPECT_EQ(s.getStr()[3], '\0');

    // An empty file is a success with an empty text, unlike a null file or one whose length cannot
    // be had.
    TestMemFile empty;
    ASSERT_TRUE(s.readFromFile(&empty));
    EXPECT_EQ(s.strLen(), 0);
    EXPECT_FALSE(s.readFromFile(nullptr));
    TestMemFile broken(Bytes{1, 2});
    broken.failLength = true;
    EXPECT_FALSE(s.readFromFile(&broken));
}

TEST(MString, StringRecordsRoundTrip)
{
    TestMemFile file;
    // writeString closes each text with a NUL, so an empty one is a single zero byte. writeContent
    // adds none and reports failure for an empty text.
    EXPECT_TRUE(MString("ab").writeString(&file));
    EXPECT_TRUE(MString().writeString(&file));
    EXPECT_TRUE(MString("cd").writeContent(&file));
    EXPECT_FALSE(MString().writeContent(&file));
    EXPECT_EQ(file.data, (Bytes{'a', 'b', 0, 0, 'c', 'd'}));

    file.goStart();
    MString s;
    EXPECT_TRUE(s.readString(&file));
    EXPECT_STREQ(s.getStr(), "ab");
    EXPECT_TRUE(s.readString(&file));
    EXPECT_EQ(s.strLen(), 0);
    // "cd" has no NUL: the read fails and keeps what it read.
    EXPECT_FALSE(s.readString(&file));
    EXPECT_STREQ(s.getStr(), "cd");
    EXPECT_FALSE(s.readString(nullptr));
    EXPECT_FALSE(MString("x").writeString(nullptr));
}

TEST(MString, OwningStringsCompareAsViews)
{
    MString a("Abc");
    MString b("aBC");
    EXPECT_EQ(strcmpci(a, b), 0);
    EXPECT_EQ(strcmpci(a, "abd"), -1);
    // With case counted, 'A' sorts before 'a'.
    EXPECT_EQ(strcmp(a, b), -1);
    EXPECT_EQ(strcmp("Abc", a), 0);
    EXPECT_EQ(strncmpci(a, "ABX", 2), 0);
    EXPECT_EQ(strncmp(a, MCString("Ab"), 2), 0);
    EXPECT_EQ(strcmpci(MCString(a).getTemp(), b), 0);
}

TEST(MNString, ReadsReturnCopies)
{
    MNString s("key = value\nnext");
    // readUntil leaves the cursor on the character it looked for, so the '=' and the blank after
    // it have to be stepped over before the value is read.
    MString key = s.readUntil('=');
    EXPECT_STREQ(key.getStr(), "key ");
    EXPECT_EQ(s.getChr(), '=');
    s.cursorForward(2);
    MString value = s.readLine();
    EXPECT_STREQ(value.getStr(), "value");
    EXPECT_STREQ(MString(s.readLine()).getStr(), "next");
    EXPECT_TRUE(s.isEol());

    s.set("abcdef");
    EXPECT_EQ(s.getCursor(), 0);
    // The cursor stays with its character: 4 - 3 = 1 in "def". The tail cut then leaves "d", whose
    // end is 1, and 9 is pulled back to that.
    s.setCursor(4);
    s.removeHead(3);
    EXPECT_EQ(s.getCursor(), 1);
    s.removeTail(2);
    EXPECT_EQ(s.getCursor(), 1);
    s.setCursor(9);
    EXPECT_EQ(s.getCursor(), 1);
}

TEST(RMString, IsACountedObjectHoldingAString)
{
    PRBasic<RMString> holder(new RMString);
    holder->str = "text";
    EXPECT_STREQ(holder->str.getStr(), "text");
    EXPECT_EQ(holder->getCID(), 3);
}

} // namespace

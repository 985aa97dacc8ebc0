/*
 * Checks the sharing rules of the global palette list and spot values of the precomputed colour
 * tables. Palettes are requested by content and held through counted PRBasic references; the list
 * itself adds no reference, so a palette leaves it with its last holder. Lookup compares the entry
 * count, the alpha flag and the colours, and takes the fourth byte into account only for palettes
 * with the flag. The colour tables are read through packed indexes and compared with results
 * worked out by hand.
 */
#include <mediacore/ColorTables.h>
#include <mediacore/RPalette.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The seed moves only the red values. Seeds 40 and 90 give reds of 40 to 55 and 90 to 105, so
// palettes of different tests never match each other in the shared list.
std::vector<PalEntry> ramp(uint8_t seed)
{
    std::vector<PalEntry> out(16);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = PalEntry{static_cast<uint8_t>(seed + i), static_cast<uint8_t>(i * 3), 7, static_cast<uint8_t>(i)};
    return out;
}

TEST(Palettes, EqualEntriesShareOneObjectWhileHeld)
{
    const std::vector<PalEntry> entries = ramp(40);
    RPalette* first = nullptr;
    {
        PRBasic<RPalette> a = globalPalettes.getPalette(16, entries.data(), false);
        PRBasic<RPalette> b = globalPalettes.getPalette(16, entries.data(), false);
        first = a;
        EXPECT_EQ(static_cast<RPalette*>(a), static_cast<RPalette*>(b));
        // The two holders a and b account for the whole count. A reference kept by the list would
        // make it 3 and keep the palette alive after the block.
        EXPECT_EQ(a->refCount(), 2) << "the list keeps no reference";
    }
    // Every holder gone: the palette left the list, so a new one is made.
    PRBasic<RPalette> c = globalPalettes.getPalette(16, entries.data(), false);
    EXPECT_EQ(c->refCount(), 1);
    // Walking the list shows that exactly one match is present, so neither a stale palette nor a
    // duplicate stayed behind.
    RDListIterator<RPalette> it(&globalPalettes);
    int found = 0;
    for (RPalette* p = it.goFirst(); p; p = it.goNext())
        found += p->isIdentical(16, entries.data(), false) ? 1 : 0;
    EXPECT_EQ(found, 1);
    (void)first;
}

TEST(Palettes, TheAlphaFlagDecidesWhetherTheFourthByteCounts)
{
    std::vector<PalEntry> entries = ramp(90);
    std::vector<PalEntry> flagged = entries;
    // Entry 5 had the flag byte 5. Its colour stays the same, so the two arrays differ in the
    // fourth byte alone.
    flagged[5].flags = 200;
    PRBasic<RPalette> plain = globalPalettes.getPalette(16, entries.data(), false);
    EXPECT_TRUE(plain->isIdentical(16, flagged.data(), false));
    PRBasic<RPalette> withAlpha = globalPalettes.getPalette(16, entries.data(), true);
    EXPECT_NE(static_cast<RPalette*>(withAlpha), static_cast<RPalette*>(plain))
        << "a palette with the alpha flag never answers a request without it";
    EXPECT_FALSE(withAlpha->isIdentical(16, flagged.data(), true));
    PRBasic<RPalette> other = globalPalettes.getPalette(16, flagged.data(), true);
    EXPECT_NE(static_cast<RPalette*>(other), static_cast<RPalette*>(withAlpha));
    EXPECT_FALSE(plain->isIdentical(15, entries.data(), false));
}

TEST(Palettes, EntriesAndStandardPalettes)
{
    PRBasic<RPalette> one = globalPalettes.getStdPalette(1);
    PRBasic<RPalette> two = globalPalettes.getStdPalette(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->getNumEntries(), 256u);
    // The palette has 256 entries, so 256 is the first index past the end. It yields an all-zero
    // entry, which the OR of the four bytes checks at once.
    const PalEntry outside = one->getEntry(256);
    EXPECT_EQ(outside.red | outside.green | outside.blue | outside.flags, 0);
    struct Case {
        RPalette* palette;
        uint32_t index;
        uint8_t r, g, b;
    };
    // The cases hold plain pointers, which stay valid because one and two keep their references
    // until the test ends. Index 9 is the same colour in both palettes, while index 10 already
    // differs.
    const Case cases[] = {
        {one, 1, 0x80, 0, 0},     {one, 9, 0xa6, 0xca, 0xf0}, {one, 10, 4, 4, 4},   {one, 255, 0xff, 0xff, 0xff},
        {one, 127, 0xff, 0, 0xcc}, {two, 10, 0x81, 0x81, 0x81}, {two, 9, 0xa6, 0xca, 0xf0},
        {two, 245, 0x81, 0x81, 0x84}, {two, 246, 0xff, 0xfb, 0xf0},
    };
    for (const Case& c : cases) {
        const PalEntry e = c.palette->getEntry(c.index);
        EXPECT_EQ(e.red, c.r) << c.index;
        EXPECT_EQ(e.green, c.g) << c.index;
        EXPECT_EQ(e.blue, c.b) << c.index;
        EXPECT_EQ(e.flags, 0);
    }
    // Only 1 and 2 name a standard palette here; the numbers on either side give an empty
    // reference.
    EXPECT_FALSE(globalPalettes.getStdPalette(0));
    EXPECT_FALSE(globalPalettes.getStdPalette(3));
    EXPECT_EQ(static_cast<RPalette*>(globalPalettes.getStdPalette(1)), static_cast<RPalette*>(one));
}

TEST(ColorTables, SpotValues)
{
    const ColorTables& t = globalColorTables;
    // The index packs three 5-bit values: the weight on top, then the source level, then the
    // destination level. Weight 31 yields the source and weight 0 the destination.
    auto mixIndex = [](uint32_t a, uint32_t s, uint32_t d) { return (a << 10) + (s << 5) + d; };
    EXPECT_EQ(t.blendRed()[mixIndex(31, 31, 0)], 0xF800);
    EXPECT_EQ(t.blendRed()[mixIndex(0, 31, 17)], 17 << 11);
    // Green has 6 bits in the result. Level 31 becomes 63, giving 0x07E0, while level 15 has a
    // clear top bit and becomes 30, giving 0x03C0.
    EXPECT_EQ(t.blendGreen()[mixIndex(31, 31, 0)], 0x07E0) << "green widened by its top bit";
    EXPECT_EQ(t.blendGreen()[mixIndex(31, 15, 0)], 0x03C0);
    EXPECT_EQ(t.blendBlue()[mixIndex(16, 31, 0)], 16);
    EXPECT_EQ(t.byteTimesAlpha()[(255 << 8) + 200], 200);
    EXPECT_EQ(t.byteTimesAlpha()[(128 << 8) + 255], 128);
    // The inverse table multiplies by 255 less the alpha, so 255 at alpha 128 leaves 127.
    EXPECT_EQ(t.byteTimesInverse()[(128 << 8) + 255], 127);
    // The result is a 5-bit level shifted left by two: 255 gives 31, stored as 0x7C, and 8 gives
    // 1, stored as 4.
    EXPECT_EQ(t.level5TimesAlpha()[(255 << 8) + 255], 0x7C);
    EXPECT_EQ(t.level5TimesAlpha()[(255 << 8) + 8], 4);
    // 100 times 51 divided by 255 is exactly 20.
    EXPECT_EQ(t.alphaProduct()[(100 << 8) + 51], 20);
    EXPECT_EQ(t.hi565To555()[0xFFFF], 0x7FFF);
    EXPECT_EQ(t.hi565To555()[0x07E0], 0x03E0);
    // Green 31 becomes 62 here with its lowest bit left clear, so white turns into 0xFFDF and not
    // 0xFFFF.
    EXPECT_EQ(t.hi555To565()[0x7FFF], 0xFFDF);
    EXPECT_EQ(t.hi555To565()[0x8001], 0x8001) << "words from 0x8000 pass unchanged";
    // Pins the table's byte offset inside the block that data() returns; changing the size or
    // order of the tables ahead of it breaks this check.
    EXPECT_EQ(t.data() + 0x90000, reinterpret_cast<const uint8_t*>(t.hi555To565()));
}

} // namespace

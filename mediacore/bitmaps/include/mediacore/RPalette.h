// Palettes of 8-bit colour, shared between formats. globalPalettes hands out
// one RPalette per distinct content: two formats with equal colours hold the
// same object, so formats compare palettes by identity. The list does not keep
// its palettes alive; a palette leaves it when its last holder releases it.
// Palettes are created and looked up on the engine's thread (no lock).
#pragma once

#include <corelib/RDList.h>

#include <cstdint>
#include <memory>

// One entry: red, green, blue, and a fourth byte that only palettes with the
// alpha flag compare.
struct PalEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};

class RPalette : public RDListElem {
public:
    RPalette(uint32_t count, const PalEntry* entries, bool alphaUsed);
    RPalette(const RPalette&) = delete;
    RPalette& operator=(const RPalette&) = delete;
    ~RPalette() override = default;

    uint32_t getNumEntries() const { return count; }
    // A zero entry for an index at or past the count.
    PalEntry getEntry(uint32_t index) const { return index < count ? entries[index] : PalEntry{}; }
    bool isAlphaUsed() const { return alphaUsed; }
    // Equal counts and alpha flag, and equal entries: all four bytes with the
    // flag, red, green and blue without it.
    bool isIdentical(uint32_t otherCount, const PalEntry* otherEntries, bool otherAlphaUsed) const;

private:
    uint32_t count;
    bool alphaUsed;
    std::unique_ptr<PalEntry[]> entries;
};

class LstRPalette : public RDList<RPalette> {
public:
    LstRPalette() = default;
    // Palettes still held elsewhere leave the list alive.
    ~LstRPalette() override;

    // The first listed palette identical to the arguments, or a new one
    // appended to the list.
    PRBasic<RPalette> getPalette(uint32_t count, const PalEntry* entries, bool alphaUsed);
    // 0: none; 1 and 2: the two standard palettes; other ids warn and give none.
    PRBasic<RPalette> getStdPalette(uint16_t id);
};

extern StRBasic<LstRPalette> globalPalettes;

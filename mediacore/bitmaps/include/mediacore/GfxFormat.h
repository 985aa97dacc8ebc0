// How the pixels of a raster image are stored: up to three channels (colour,
// alpha, z-buffer) with their bits, meaning, interleave and line packing, the
// packing of the whole block, the line alignment, the zoom between base and
// stored size, the palette of 8-bit colour and the id of the standard format
// (1 to 21, 0 for none) the fields match. A plain value; copies share the
// palette. Setters normalise and re-classify, so stdGfxFormat always matches
// the other fields (setZoom aside, which touches neither).
#pragma once

#include <mediacore/RPalette.h>

#include <cstdint>

class RiffFile;

// Interleave bits of a channel.
constexpr uint16_t kInterleaveAdjacentPlanes = 1; // byte planes of one line next to each other
constexpr uint16_t kInterleaveChunky = 2;         // one plane of all the bits of a pixel
constexpr uint16_t kInterleaveLine = 4;           // alpha/z: line stored after the colour line
constexpr uint16_t kInterleaveMerged = 8;         // alpha/z: bits inside the colour pixel
// structFlags bit 0: lines are reached through the line table.
constexpr uint16_t kStructLineTable = 1;

// Alpha and z modes.
constexpr uint16_t kAlphaLinear = 0x101;
constexpr uint16_t kAlphaCode3 = 0x102;
constexpr uint16_t kAlphaMask = 0x103;
constexpr uint16_t kAlphaMapU = 0xFF01;
constexpr uint16_t kZDepth = 0x202;
constexpr uint16_t kZMask = 0x203;
constexpr uint16_t kZMapV = 0xFF02;

// The 16-bit compressed depth of z mode 0x202: the float's bit pattern >> 11
// minus 0x7D000 for 0.25 <= z < 16384; smaller and negative values give 0,
// larger ones 0xFFFF. Expanding gives 0.0 for 0.
uint16_t compressDepth(float z);
float expandDepth(uint16_t depth);

class GfxFormat {
public:
    GfxFormat();
    GfxFormat(const GfxFormat&) = default;
    GfxFormat& operator=(const GfxFormat&) = default;
    ~GfxFormat() = default;

    bool operator==(const GfxFormat& other) const;
    bool operator!=(const GfxFormat& other) const { return !(*this == other); }

    GfxFormat& setColor(uint16_t depth, uint16_t bits);
    GfxFormat& setAlpha(uint16_t depth, uint16_t bits, uint16_t mode);
    GfxFormat& setZBuffer(uint16_t depth, uint16_t bits, uint16_t mode);
    GfxFormat& setPalette(RPalette* palette);
    GfxFormat& setPack(uint16_t color, uint16_t alpha, uint16_t zBuffer, uint16_t global);
    GfxFormat& setStruct(uint16_t colorInterleave, uint16_t alphaInterleave, uint16_t zBufferInterleave,
                         uint16_t structFlags);
    GfxFormat& setAlign(uint32_t pixels);
    // A divisor of 0 stores 0/1.
    GfxFormat& setZoom(uint16_t factor, uint16_t divisor);
    // Builds standard format 1..21; any other id warns and changes nothing.
    GfxFormat& setStdGfxFormat(uint16_t id);
    // Sets align, layout and (no) packs of the standard format that matches
    // the channels and palette; unchanged when none does.
    GfxFormat& setStdStruct();

    uint16_t getColorDepth() const { return colorDepth; }
    uint16_t getColorBits() const { return colorBits; }
    uint16_t getColorInterleave() const { return colorInterleave; }
    uint16_t getColorPack() const { return colorPack; }
    uint16_t getAlphaDepth() const { return alphaDepth; }
    uint16_t getAlphaBits() const { return alphaBits; }
    uint16_t getAlphaMode() const { return alphaMode; }
    uint16_t getAlphaInterleave() const { return alphaInterleave; }
    uint16_t getAlphaPack() const { return alphaPack; }
    uint16_t getZBufferDepth() const { return zBufferDepth; }
    uint16_t getZBufferBits() const { return zBufferBits; }
    uint16_t getZBufferMode() const { return zBufferMode; }
    uint16_t getZBufferInterleave() const { return zBufferInterleave; }
    uint16_t getZBufferPack() const { return zBufferPack; }
    uint16_t getGlobalPack() const { return globalPack; }
    uint16_t getStruct() const { return structFlags; }
    uint16_t getZoomFactor() const { return zoomFactor; }
    uint16_t getZoomDivisor() const { return zoomDivisor; }
    uint32_t getAlign() const { return align; }
    double getZoom() const { return static_cast<double>(zoomFactor) / zoomDivisor; }
    RPalette* getPalette() const { return palette; }

    // The "GFXF" chunk of chunk image files (MpicFile.cpp). loadRIFF reads
    // versions 1 to 3 of the current chunk and takes the fields only when they
    // describe an image the engine can lay out (GfxFormat::isLoadable); a
    // failure leaves the format as it was. writeRIFF creates the chunk.
    bool loadRIFF(RiffFile* file);
    bool writeRIFF(RiffFile* file) const;
    // At most 32 bits per channel, align 1 to 64, a zoom divisor other than
    // 0, channel packs 0 to 2 (packed lines through the line table), global
    // pack 0, 3 or 5, at most 256 palette entries, and fields the setters
    // would leave as they are.
    bool isLoadable() const;

    // Read directly by the blit, fill, clear and conversion code.
    uint16_t stdGfxFormat = 1;

private:
    void normalize();
    void classify();

    uint16_t colorDepth = 0;
    uint16_t colorBits = 0;
    uint16_t alphaDepth = 0;
    uint16_t alphaBits = 0;
    uint16_t alphaMode = 0;
    uint16_t zBufferDepth = 0;
    uint16_t zBufferBits = 0;
    uint16_t zBufferMode = 0;
    uint16_t structFlags = 0;
    uint16_t colorInterleave = 0;
    uint16_t alphaInterleave = 0;
    uint16_t zBufferInterleave = 0;
    uint32_t align = 4;
    uint16_t colorPack = 0;
    uint16_t alphaPack = 0;
    uint16_t zBufferPack = 0;
    uint16_t globalPack = 0;
    uint16_t zoomFactor = 1;
    uint16_t zoomDivisor = 1;
    PRBasic<RPalette> palette;
};

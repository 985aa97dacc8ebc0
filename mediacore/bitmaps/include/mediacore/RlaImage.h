// Reads RLA images (the scan-line format of 3D renderers with extra channels
// per pixel) and hands chosen channel groups out as new bitmaps. A file holds
// colour, matte and auxiliary channels, each line one run-length record per
// byte plane; only byte planes of at most 8 bits are read. The auxiliary
// channels are named by letters in the header's program text (characters 16,
// 18, ..., 30), their records following in the order of the letters.
//
// The header is checked: an active window of 1 to 16384 pixels per side, at
// most 16 colour and 16 matte channels, 8 bits per channel (deeper files are
// refused with a warning box). Each record is bounded by twice the line width
// and its expansion is cut at the line's end; lines of the file run bottom-up.
//
// Final formats of the loaders (colour / alpha / z bits):
//   loadRGB        standard format 4 (24-bit red, green, blue)
//   loadRGBAlpha   standard format 5 (red, green, blue, matte in each pixel)
//   loadAlpha      0 / 8 linear
//   loadRGBAlphaZ  24 / 8 linear, alpha lines / 32 depth lines
//   loadZBuffer    0 / 0 / 32 depth
//   loadUV         0 / 32 U (mode 0xFF01) / 32 V (mode 0xFF02)
//   loadRGBUV      24 / 32 U lines / 32 V lines
//   loadMaterial   8 (no palette)    loadObject   16
// Multi-byte channels ("Z", "U", "O") are assembled from their big-endian
// byte planes into native words, so a float depth reads back as stored.
// An RLAImage belongs to one thread; the bitmaps belong to the caller.
#pragma once

#include <mediacore/RBitmap.h>

#include <corelib/IFile.h>
#include <corelib/MSPoint.h>
#include <corelib/RBasic.h>

#include <cstdint>
#include <vector>

class RLAImage : public RBasic {
public:
    // Channel mask bits.
    static constexpr uint32_t kRGB = 1;
    static constexpr uint32_t kMatte = 2;
    static constexpr uint32_t kDepth = 4;
    static constexpr uint32_t kMaterial = 8;
    static constexpr uint32_t kObject = 16;
    static constexpr uint32_t kUV = 32;

    RLAImage() = default;
    RLAImage(const RLAImage&) = delete;
    RLAImage& operator=(const RLAImage&) = delete;
    ~RLAImage() override = default;

    // Holds the file and reads the header and the line table; false (and
    // closed) for a damaged or unsupported file.
    bool open(IFile* file);
    bool close();
    // The active window's size; (0, 0) without a file.
    MSPoint getSize() const;
    bool hasChannels(int32_t mask) const;

    // A new bitmap (no reference held) of the channel group, or null.
    RBitmap* loadRGB();
    RBitmap* loadAlpha();
    RBitmap* loadRGBAlpha();
    RBitmap* loadRGBAlphaZ();
    RBitmap* loadZBuffer();
    RBitmap* loadUV();
    RBitmap* loadRGBUV();
    RBitmap* loadMaterial();
    RBitmap* loadObject();

    struct Target {
        uint16_t channel;
        uint8_t byte; // within the pixel
    };
    struct Group {
        uint32_t bit;
        uint8_t records;
        Target targets[8];
    };
    struct Loader {
        uint32_t mask;
        Group groups[3];
        uint16_t colorBits, alphaBits, alphaMode, zBits, zMode;
    };

private:
    // Which channel group a record belongs to, and its place in the group.
    struct Record {
        uint32_t bit;
        uint32_t index;
    };
    RBitmap* load(const Loader& loader);
    bool decodeLine(RBitmap& bitmap, const Loader& loader, uint32_t y, std::vector<uint8_t>& record);

    PRBasic<IFile> file;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t mask = 0;
    std::vector<Record> records;
    std::vector<uint32_t> lineOffsets;
};

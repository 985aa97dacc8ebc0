/*
 * Reads RLA images and decodes chosen channels into bitmaps. RLAImage::open checks the header,
 * lists the byte records that make up each line in file order, and reads the table of line
 * offsets. The load methods each pass a fixed Loader to load, which builds a matching bitmap and
 * has decodeLine fill it line by line. The loaders, the record list and the channel mask work
 * together: a record is decoded when its bit and index fit a group of the loader, and stepped over
 * otherwise. loadRLA runs the whole sequence and copies the result into the caller's bitmap.
 */
#include <mediacore/RlaImage.h>

#include "ImageLimits.h"
#include "ImageReaders.h"

#include <platform/MessageBox.h>

#include <cstring>

namespace {

constexpr int32_t kHeaderSize = 740;
constexpr int16_t kMaxChannels = 16;
constexpr int16_t kMaxBits = 8;

// The high byte comes first, and the cast restores the sign: 0xFF 0xFE gives -2.
int16_t s16At(const uint8_t* h, int at) { return static_cast<int16_t>(h[at] << 8 | h[at + 1]); }

// Links a channel letter of the header to its mask bit and to the number of one-byte records it
// takes in each line. Letters that no loader uses need the count too, since decodeLine has to step
// over their records.
struct Letter {
    char letter;
    uint32_t bit;
    uint32_t bytes;
};

constexpr Letter kLetters[] = {
    {'Z', RLAImage::kDepth, 4}, {'E', RLAImage::kMaterial, 1}, {'O', RLAImage::kObject, 2},
    {'U', RLAImage::kUV, 8},    {'N', 64, 4},                  {'R', 128, 4},
    {'C', 256, 1},              {'B', 512, 3},
};

// Header offsets.
constexpr int kActiveLeft = 8, kActiveRight = 10, kActiveBottom = 12, kActiveTop = 14;
constexpr int kColorChannels = 20, kMatteChannels = 22;
constexpr int kProgram = 400;
constexpr int kColorBits = 658, kMatteBits = 662, kAuxBits = 666;

using T = RLAImage::Target;
// A target names a channel and the byte within that channel's pixel unit.
constexpr T kC0{kChannelColor, 0}, kC1{kChannelColor, 1}, kC2{kChannelColor, 2}, kC3{kChannelColor, 3};
constexpr T kA0{kChannelAlpha, 0}, kA1{kChannelAlpha, 1}, kA2{kChannelAlpha, 2}, kA3{kChannelAlpha, 3};
constexpr T kZ0{kChannelZBuffer, 0}, kZ1{kChannelZBuffer, 1}, kZ2{kChannelZBuffer, 2}, kZ3{kChannelZBuffer, 3};
constexpr RLAImage::Group kRgb{RLAImage::kRGB, 3, {kC0, kC1, kC2}};
// The file gives the most significant byte first, so record 0 goes to byte 3 and record 3 to byte
// 0.
constexpr RLAImage::Group kDepthBytes{RLAImage::kDepth, 4, {kZ3, kZ2, kZ1, kZ0}};
// The first four records fill the alpha unit and the last four the z unit, each with its high byte
// first.
constexpr RLAImage::Group kUvBytes{RLAImage::kUV, 8, {kA3, kA2, kA1, kA0, kZ3, kZ2, kZ1, kZ0}};

constexpr RLAImage::Loader kLoadRGB{RLAImage::kRGB, {kRgb}, 24, 0, 0, 0, 0};
constexpr RLAImage::Loader kLoadAlpha{RLAImage::kMatte, {{RLAImage::kMatte, 1, {kA0}}}, 0, 8, kAlphaLinear, 0, 0};
// The matte goes into byte 3 of the colour unit here, while kLoadRGBAlphaZ puts it on alpha lines
// of its own.
constexpr RLAImage::Loader kLoadRGBAlpha{
    RLAImage::kRGB | RLAImage::kMatte, {kRgb, {RLAImage::kMatte, 1, {kC3}}}, 24, 8, kAlphaLinear, 0, 0};
constexpr RLAImage::Loader kLoadRGBAlphaZ{RLAImage::kRGB | RLAImage::kMatte | RLAImage::kDepth,
                                          {kRgb, {RLAImage::kMatte, 1, {kA0}}, kDepthBytes},
                                          24, 8, kAlphaLinear, 32, kZDepth};
constexpr RLAImage::Loader kLoadZBuffer{RLAImage::kDepth, {kDepthBytes}, 0, 0, 0, 32, kZDepth};
constexpr RLAImage::Loader kLoadUV{RLAImage::kUV, {kUvBytes}, 0, 32, kAlphaMapU, 32, kZMapV};
constexpr RLAImage::Loader kLoadRGBUV{RLAImage::kRGB | RLAImage::kUV, {kRgb, kUvBytes}, 24, 32, kAlphaMapU, 32, kZMapV};
constexpr RLAImage::Loader kLoadMaterial{RLAImage::kMaterial, {{RLAImage::kMaterial, 1, {kC0}}}, 8, 0, 0, 0, 0};
constexpr RLAImage::Loader kLoadObject{RLAImage::kObject, {{RLAImage::kObject, 2, {kC1, kC0}}}, 16, 0, 0, 0, 0};

GfxFormat formatOf(const RLAImage::Loader& l)
{
    GfxFormat f;
    // The layout chosen here must suit the targets of the loader, because decodeLine writes to
    // their bytes without further checks.
    if (l.colorBits == 24 && l.zBits == 0 && (l.alphaBits == 0 || l.alphaBits == 8)) {
        f.setStdGfxFormat(l.alphaBits == 0 ? 4 : 5);
        return f;
    }
    // Alpha and z lines follow the colour line when there is colour.
    const uint16_t separate = l.colorBits ? kInterleaveChunky | kInterleaveLine : kInterleaveChunky;
    f.setColor(l.colorBits, l.colorBits)
        .setAlpha(l.alphaBits, l.alphaBits, l.alphaMode)
        .setZBuffer(l.zBits, l.zBits, l.zMode)
        .setAlign(4)
        .setStruct(l.colorBits ? kInterleaveChunky : 0, l.alphaBits ? separate : 0, l.zBits ? separate : 0,
                   kStructLineTable);
    return f;
}

// Signed count c: c >= 0 repeats the next byte c + 1 times, c < 0 copies the
// next -c bytes. Every code is cut at the input's and the line's end.
void expandRecord(const uint8_t* in, uint32_t size, uint8_t* out, uint32_t pixels, uint32_t stride)
{
    uint32_t at = 0;
    uint32_t x = 0;
    // The input 02 41 FE 42 43 gives 41 41 41 42 43. Successive values land stride bytes apart,
    // which leaves the other bytes of each unit alone. If the input ends early, the remaining
    // pixels keep what they had.
    while (at < size && x < pixels) {
        const auto count = static_cast<int8_t>(in[at++]);
        if (count >= 0) {
            if (at >= size)
                return;
            const uint8_t value = in[at++];
            for (int32_t i = 0; i <= count && x < pixels; ++i)
                out[uint64_t(x++) * stride] = value;
        } else {
            for (int32_t i = 0; i < -count && at < size && x < pixels; ++i)
                out[uint64_t(x++) * stride] = in[at++];
        }
    }
}

} // namespace

bool RLAImage::open(IFile* source)
{
    // Drops the state of an earlier image first. The failure paths below close as well, so a
    // failed open leaves no channels or lines behind.
    close();
    file = source;
    uint8_t h[kHeaderSize];
    if (!file || !file->goStart() || !file->read(h, kHeaderSize)) {
        close();
        return false;
    }
    // The loaders place one byte per record and pixel for colour and matte, so deeper samples are
    // refused.
    if (s16At(h, kColorBits) > kMaxBits || s16At(h, kMatteBits) > kMaxBits || s16At(h, kAuxBits) > kMaxBits) {
        AfxMessageBox("Channel depth > 8 bits; not supported!", MB_OK | MB_ICONEXCLAMATION);
        close();
        return false;
    }
    // Both edges belong to the image: left 0 and right 639 make 640 pixels. The sum is done in 32
    // bits because the difference of two 16-bit values may not fit 16.
    const int32_t w = int32_t(s16At(h, kActiveRight)) - s16At(h, kActiveLeft) + 1;
    const int32_t lines = int32_t(s16At(h, kActiveTop)) - s16At(h, kActiveBottom) + 1;
    const int16_t colors = s16At(h, kColorChannels);
    const int16_t mattes = s16At(h, kMatteChannels);
    if (w < 1 || lines < 1 || w > int32_t(kMaxImageSide) || lines > int32_t(kMaxImageSide) || colors < 0
        || colors > kMaxChannels || mattes < 0 || mattes > kMaxChannels) {
        close();
        return false;
    }
    records.clear();
    // Only three colour channels count as RGB. With another number the records get bit 0, which
    // matches no group, but they stay listed so that decodeLine passes over them.
    const uint32_t colorBit = colors == 3 ? kRGB : 0;
    for (int16_t i = 0; i < colors; ++i)
        records.push_back({colorBit, uint32_t(i)});
    // All mattes are listed, but the matte groups take one record, so just the first is decoded.
    for (int16_t i = 0; i < mattes; ++i)
        records.push_back({kMatte, uint32_t(i)});
    mask = colorBit | (mattes != 0 ? kMatte : 0);
    for (int c = kProgram + 16; c <= kProgram + 30; c += 2) {
        for (const Letter& l : kLetters) {
            if (h[c] != l.letter)
                continue;
            // The records of a letter named twice belong to no loader.
            for (uint32_t i = 0; i < l.bytes; ++i)
                records.push_back({l.bit, (mask & l.bit) ? kMaxChannels + i : i});
            mask |= l.bit;
        }
    }
    lineOffsets.resize(static_cast<size_t>(lines));
    // The offsets follow the header directly, so they are read from where the header read stopped.
    for (uint32_t& offset : lineOffsets) {
        if (!file->readLong68k(&offset)) {
            close();
            return false;
        }
    }
    width = w;
    height = lines;
    return true;
}

bool RLAImage::close()
{
    PRBasic<IFile>::release(file);
    width = height = 0;
    mask = 0;
    records.clear();
    lineOffsets.clear();
    return true;
}

MSPoint RLAImage::getSize() const { return MSPoint(width, height); }

// Each wanted bit has to be present, and a closed image answers false even for 0.
bool RLAImage::hasChannels(int32_t wanted) const { return (static_cast<uint32_t>(wanted) & ~mask) == 0 && file; }

RBitmap* RLAImage::loadRGB() { return load(kLoadRGB); }
RBitmap* RLAImage::loadAlpha() { return load(kLoadAlpha); }
RBitmap* RLAImage::loadRGBAlpha() { return load(kLoadRGBAlpha); }
RBitmap* RLAImage::loadRGBAlphaZ() { return load(kLoadRGBAlphaZ); }
RBitmap* RLAImage::loadZBuffer() { return load(kLoadZBuffer); }
RBitmap* RLAImage::loadUV() { return load(kLoadUV); }
RBitmap* RLAImage::loadRGBUV() { return load(kLoadRGBUV); }
RBitmap* RLAImage::loadMaterial() { return load(kLoadMaterial); }
RBitmap* RLAImage::loadObject() { return load(kLoadObject); }

RBitmap* RLAImage::load(const Loader& loader)
{
    if (!hasChannels(static_cast<int32_t>(loader.mask)))
        return nullptr;
    PRBasic<RBitmap> bitmap(new RBitmap);
    bitmap->setFormat(formatOf(loader));
    bitmap->setBaseSize(getSize());
    bitmap->createMem();
    if (!bitmap->isCreated())
        return nullptr;
    std::vector<uint8_t> record;
    for (uint32_t y = 0; y < static_cast<uint32_t>(height); ++y) {
        // One bad line gives up the whole image; no half-filled bitmap is returned.
        if (!decodeLine(*bitmap, loader, y, record))
            return nullptr;
    }
    return bitmap.handOut();
}

bool RLAImage::decodeLine(RBitmap& bitmap, const Loader& loader, uint32_t y, std::vector<uint8_t>& record)
{
    const uint32_t pixels = static_cast<uint32_t>(width);
    // Allows a two-byte code for each pixel and one more pair: 1282 bytes at a width of 640. A
    // longer record fails the line.
    const uint32_t maxRecord = 2 * pixels + 2;
    const uint32_t target = static_cast<uint32_t>(height) - 1 - y;
    // goPos takes a signed 32-bit position, so a larger offset would turn negative.
    if (lineOffsets[y] > uint32_t(INT32_MAX) || !file->goPos(static_cast<int32_t>(lineOffsets[y]), IFile::kFromStart))
        return false;
    for (const Record& r : records) {
        // Each record starts with its length, which is how unwanted ones are skipped without
        // decoding. The records must be walked in the order open listed them.
        uint16_t length;
        if (!file->readWord68k(&length) || length > maxRecord)
            return false;
        const Target* to = nullptr;
        for (const Group& g : loader.groups) {
            // The test for 0 rules out both empty group slots and colour records that aren't RGB;
            // the index test rules out further mattes and repeated letters.
            if (g.bit != 0 && g.bit == r.bit && (loader.mask & r.bit) && r.index < g.records)
                to = &g.targets[r.index];
        }
        if (!to) {
            if (!file->goPos(length, IFile::kFromCurrent))
                return false;
            continue;
        }
        record.resize(length);
        if (length > 0 && !file->read(record.data(), length))
            return false;
        // With 32-bit units the stride is 4, so a target at byte 3 is written at bytes 3, 7, 11
        // and so on.
        const uint32_t stride = bitmap.getLayout(to->channel).bitsPerPixel / 8;
        expandRecord(record.data(), length, bitmap.getLineAdr(target, to->channel, 0) + to->byte, pixels, stride);
    }
    return true;
}

bool loadRLA(RBitmap& bitmap, IFile& file)
{
    PRBasic<RLAImage> image(new RLAImage);
    if (!image->open(&file))
        return false;
    // Has to be asked before close, which clears the mask. A matte is used when there is one; a
    // file without RGB fails.
    const bool withMatte = image->hasChannels(RLAImage::kRGB | RLAImage::kMatte);
    PRBasic<RBitmap> loaded;
    if (withMatte)
        loaded = image->loadRGBAlpha();
    else if (image->hasChannels(RLAImage::kRGB))
        loaded = image->loadRGB();
    image->close();
    if (!loaded || !loaded->isCreated())
        return false;
    bitmap.setFormat(loaded->getFormat());
    bitmap.setBaseSize(loaded->getBaseSize());
    // The block gets the same size as the loaded one, so the copy below fits exactly.
    if (!bitmap.createSizedMem(loaded->getMemSize()))
        return false;
    std::memcpy(bitmap.getMemPtr(), loaded->getMemPtr(), loaded->getMemSize());
    bitmap.setContent(withMatte ? 3 : 1);
    return true;
}

// The image frame sprite drawn whole at 640x480 into a 5-6-5 frame: four
// corners copied, four borders repeated from one row or column of a 64x64
// source with borders of 16, the centre filled with one colour. Beside it
// pixman composites the same nine parts from the same pixels: the corners as
// plain copies, the borders from one-pixel-wide (or -high) views of the
// source with repeat, the centre as a filled rectangle. Throughput counts
// frame pixels.

#include <mediacore/ImageFrameSprite.h>
#include <mediacore/RMultiLayer.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A row of the source takes 64 x 2 = 128 bytes, a whole number of 32-bit words. The border must
// stay below half of this size, or the opposite corners would overlap.
constexpr int32_t kSource = 64;
constexpr int32_t kBorder = 16;

// Format and base size are set before createMem, which takes no arguments and so has just those
// settings to work from.
PRBasic<RBitmap> bitmap565(int32_t w, int32_t h)
{
    PRBasic<RBitmap> b(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(6);
    b->setFormat(format);
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    return b;
}

// The fixed seed gives both benchmarks the same noise, so the engine and pixman draw the same
// picture.
PRBasic<RBitmap> sourceBitmap()
{
    PRBasic<RBitmap> b = bitmap565(kSource, kSource);
    std::mt19937 rng(17);
    for (int32_t y = 0; y < kSource; ++y) {
        // The address is asked for row by row, so nothing here assumes how far apart the rows lie
        // in memory. Each pixel keeps the low 16 bits of one draw, so any 5-6-5 value can come up.
        auto* line = reinterpret_cast<uint16_t*>(b->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0));
        for (int32_t x = 0; x < kSource; ++x)
            line[x] = static_cast<uint16_t>(rng());
    }
    return b;
}

// All set-up stands before the loop, so the timing covers just the rendering of the layer tree
// that holds this one sprite.
void ImageFrame_Kulisse(benchmark::State& state)
{
    const auto w = static_cast<int32_t>(state.range(0));
    // The height follows from the width at 4:3: 640 gives 480.
    const int32_t h = w * 3 / 4;
    PRBasic<RBitmap> source = sourceBitmap();
    PRBasic<RBitmap> frame = bitmap565(w, h);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<ImageFrameSprite> sprite(new ImageFrameSprite);
    sprite->setBitmap(source);
    sprite->setBorders(kBorder, kBorder, kBorder, kBorder);
    sprite->setSize(w, h);
    root->addLayer(sprite);
    for (auto _ : state) {
        // The rectangle spans the whole frame, so every iteration asks for all nine parts again.
        root->renderToBitmap(MSRect(0, 0, w, h), frame, MSPoint(0, 0), false);
        benchmark::DoNotOptimize(frame->getMemPtr());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

void ImageFrame_YardstickPixman(benchmark::State& state)
{
    const auto w = static_cast<int32_t>(state.range(0));
    const int32_t h = w * 3 / 4;
    // The pixels come from the same generator call as in the engine's benchmark, then move into a
    // plain array that pixman can address.
    PRBasic<RBitmap> bitmap = sourceBitmap();
    // Both strides are whole 32-bit words, as pixman wants.
    const int32_t sourceStride = kSource * 2;
    // The rows are packed without gaps, because the views below find their pixels as y * kSource +
    // x.
    std::vector<uint16_t> source(size_t(kSource) * kSource);
    for (int32_t y = 0; y < kSource; ++y)
        std::memcpy(&source[size_t(y) * kSource], bitmap->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0),
                    size_t(sourceStride));
    // Rounds the row up to whole 32-bit words: 640 pixels give (1280 + 3) / 4 * 4 = 1280 bytes,
    // while 641 would give 1284.
    const int32_t frameStride = (w * 2 + 3) / 4 * 4;
    std::vector<uint32_t> framePixels(size_t(frameStride / 4) * h);
    // Pixman neither copies nor frees pixels handed in this way, so framePixels and source have to
    // outlive the images made over them.
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, framePixels.data(), frameStride);
    pixman_image_t* whole = pixman_image_create_bits(PIXMAN_r5g6b5, kSource, kSource,
                                                     reinterpret_cast<uint32_t*>(source.data()), sourceStride);
    // The column x = border (for top and bottom) and the row y = border (for
    // left and right), repeated.
    uint16_t* base = source.data();
    // The view is one pixel wide but keeps the stride of the full source, so stepping down a row
    // in it steps down a row there. Its start lies 16 pixels or 32 bytes in, again whole 32-bit
    // words; an odd border would start the view in the middle of a word.
    pixman_image_t* topColumn = pixman_image_create_bits(
        PIXMAN_r5g6b5, 1, kBorder, reinterpret_cast<uint32_t*>(base + kBorder), sourceStride);
    // Starts at row 48, column 16, which is pixel 48 * 64 + 16 = 3088.
    pixman_image_t* bottomColumn = pixman_image_create_bits(
        PIXMAN_r5g6b5, 1, kBorder, reinterpret_cast<uint32_t*>(base + size_t(kSource - kBorder) * kSource + kBorder),
        sourceStride);
    pixman_image_t* leftRow = pixman_image_create_bits(
        PIXMAN_r5g6b5, kBorder, 1, reinterpret_cast<uint32_t*>(base + size_t(kBorder) * kSource), sourceStride);
    // Starts at row 16, column 48, which is pixel 16 * 64 + 64 - 16 = 1072.
    pixman_image_t* rightRow = pixman_image_create_bits(
        PIXMAN_r5g6b5, kBorder, 1, reinterpret_cast<uint32_t*>(base + size_t(kBorder) * kSource + kSource - kBorder),
        sourceStride);
    // Without a repeat mode pixman treats everything outside an image as transparent, so just the
    // first column or row of each border would get its colour.
    for (pixman_image_t* repeated : {topColumn, bottomColumn, leftRow, rightRow})
        pixman_image_set_repeat(repeated, PIXMAN_REPEAT_NORMAL);
    // The first pixel inside the borders, at (16, 16), index 1040, gives the colour for the whole
    // centre.
    const uint16_t c = source[size_t(kBorder) * kSource + kBorder];
    // The centre colour widened to 16 bits per channel.
    const pixman_color_t centre{static_cast<uint16_t>(((c >> 11) & 0x1F) * 0xFFFF / 31),
                                static_cast<uint16_t>(((c >> 5) & 0x3F) * 0xFFFF / 63),
                                static_cast<uint16_t>((c & 0x1F) * 0xFFFF / 31), 0xFFFF};
    // A box holds its two corners, the second one exclusive: (16, 16) to (624, 464) for a 640x480
    // frame.
    const pixman_box32_t centreBox{kBorder, kBorder, w - kBorder, h - kBorder};
    // What the borders leave free, 608 x 448 at 640x480. Corners, borders and centre together
    // cover each frame pixel exactly once.
    const int32_t midW = w - 2 * kBorder;
    const int32_t midH = h - 2 * kBorder;
    for (auto _ : state) {
        // PIXMAN_OP_SRC overwrites the target without blending. The coordinate pairs are source,
        // mask and target, followed by the size; the mask pair has no effect as there is no mask.
        pixman_image_composite32(PIXMAN_OP_SRC, whole, nullptr, frame, 0, 0, 0, 0, 0, 0, kBorder, kBorder);
        pixman_image_composite32(PIXMAN_OP_SRC, whole, nullptr, frame, kSource - kBorder, 0, 0, 0, w - kBorder, 0,
                                 kBorder, kBorder);
        pixman_image_composite32(PIXMAN_OP_SRC, whole, nullptr, frame, 0, kSource - kBorder, 0, 0, 0, h - kBorder,
                                 kBorder, kBorder);
        pixman_image_composite32(PIXMAN_OP_SRC, whole, nullptr, frame, kSource - kBorder, kSource - kBorder, 0, 0,
                                 w - kBorder, h - kBorder, kBorder, kBorder);
        // The one-pixel column is stretched over 608 columns by its repeat mode.
        pixman_image_composite32(PIXMAN_OP_SRC, topColumn, nullptr, frame, 0, 0, 0, 0, kBorder, 0, midW, kBorder);
        pixman_image_composite32(PIXMAN_OP_SRC, bottomColumn, nullptr, frame, 0, 0, 0, 0, kBorder, h - kBorder, midW,
                                 kBorder);
        // Here the single row repeats downwards, over 448 rows.
        pixman_image_composite32(PIXMAN_OP_SRC, leftRow, nullptr, frame, 0, 0, 0, 0, 0, kBorder, kBorder, midH);
        pixman_image_composite32(PIXMAN_OP_SRC, rightRow, nullptr, frame, 0, 0, 0, 0, w - kBorder, kBorder, kBorder,
                                 midH);
        pixman_image_fill_boxes(PIXMAN_OP_SRC, frame, &centre, 1, &centreBox);
        benchmark::DoNotOptimize(framePixels.data());
    }
    // Drops the one reference that each create call gave, while the pixel arrays are still alive.
    for (pixman_image_t* image : {topColumn, bottomColumn, leftRow, rightRow, whole, frame})
        pixman_image_unref(image);
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

} // namespace

// The argument is the frame width. It has to stay the same for both benchmarks, or their frames
// would differ.
BENCHMARK(ImageFrame_Kulisse)->Arg(640);
BENCHMARK(ImageFrame_YardstickPixman)->Arg(640);

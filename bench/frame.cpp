// One frame of a game: 100 image sprites of 32x32 pixels (every other one
// with an alpha channel of 160) at seeded places in a 640x480 5-6-5 frame
// all move 3 pixels a frame (eight frames to and fro). Kulisse draws them
// through the root display layer on the headless DirectDraw display: dirty
// regions collected, the frame locked, the sprites drawn into the changed
// areas and the changed rectangles presented into the window's screen
// image. Beside it the same sprite blits called directly into a frame
// bitmap (once at the new place; at the old and the new place; and at both
// places followed by the presentation a frame of that many rectangles
// makes, their bounding rectangle copied into a screen image), and pixman
// compositing the same sprites (SRC for the opaque ones, OVER for the alpha
// ones) into a 5-6-5 image.

#include "HeadlessGame.h"

#include <mediacore/RImageSprite.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSide = 32;
constexpr int kSteps = 8;
constexpr uint8_t kAlpha = 160;

PRBasic<RBitmap> spriteBitmap(bool withAlpha)
{
    PRBasic<RBitmap> bitmap(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(withAlpha ? 7 : 6);
    bitmap->setFormat(format);
    bitmap->setBaseSize(MSPoint(kSide, kSide));
    bitmap->createMem();
    for (uint32_t y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(bitmap->getLineAdr(y, kChannelColor, 0));
        for (int x = 0; x < kSide; ++x)
            line[x] = static_cast<uint16_t>(0x07E0 + x * 33 + y);
        if (withAlpha)
            std::memset(bitmap->getLineAdr(y, kChannelAlpha, 0), kAlpha, kSide);
    }
    return bitmap;
}

std::vector<MSPoint> places(int count)
{
    std::mt19937 rng(140);
    std::vector<MSPoint> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(std::uniform_int_distribution<int>(0, kWidth - kSide - 3 * kSteps)(rng),
                         std::uniform_int_distribution<int>(0, kHeight - kSide)(rng));
    return out;
}

// Frame f of the to-and-fro walk: 0, 3, ..., 21, 24, 21, ... pixels right.
int shiftAt(int64_t frame)
{
    const int phase = static_cast<int>(frame % (2 * kSteps));
    return 3 * (phase <= kSteps ? phase : 2 * kSteps - phase);
}

void Frame_Kulisse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<MSPoint> at = places(count);
    HeadlessGame game(kWidth, kHeight);
    if (!game) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<PRBasic<RImageSprite>> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.emplace_back(new RImageSprite);
        sprites.back()->setBitmap(spriteBitmap(i % 2 == 1));
        sprites.back()->setOffset(at[static_cast<size_t>(i)]);
        game.getRoot().addLayer(sprites.back());
    }
    game.drawAll();
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const int dx = shiftAt(frame);
        for (int i = 0; i < count; ++i)
            sprites[static_cast<size_t>(i)]->setOffset(
                MSPoint(at[static_cast<size_t>(i)].x + dx, at[static_cast<size_t>(i)].y));
        game.getDisplay().update();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Frame_Kulisse)->Arg(100);

// What the yardsticks add to the blits: none, the blits at the old places,
// and the presentation of the frame.
enum class Extra { none, oldPlaces, oldPlacesPresented };

// The sprite blits called directly into a frame bitmap. With old places
// each sprite is blitted at its previous place too: a dirty-region frame
// must repaint both places of every moving sprite, so that is the least
// blitting such a frame can do. Presented, the bounding rectangle of both
// places of every sprite is then copied into a screen image, as a frame of
// 30 rectangles or more is presented.
void runDirectBlits(benchmark::State& state, Extra extra)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<MSPoint> at = places(count);
    PRBasic<RBitmap> target(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(6);
    target->setFormat(format);
    target->setBaseSize(MSPoint(kWidth, kHeight));
    target->createMem();
    ScreenImage screen(kWidth, kHeight);
    std::vector<PRBasic<RBitmap>> bitmaps;
    for (int i = 0; i < count; ++i)
        bitmaps.push_back(spriteBitmap(i % 2 == 1));
    auto placeOf = [&](int i, int dx) {
        const MSPoint& p = at[static_cast<size_t>(i)];
        return MSRect(p.x + dx, p.y, p.x + dx + kSide, p.y + kSide);
    };
    auto blitAt = [&](int i, int dx) {
        target->blit(placeOf(i, dx), bitmaps[static_cast<size_t>(i)], MSRect(0, 0, kSide, kSide), 255, 0.0f);
    };
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const int dx = shiftAt(frame);
        const int lastDx = shiftAt(frame - 1);
        MSRect bounds = placeOf(0, dx);
        for (int i = 0; i < count; ++i) {
            if (extra != Extra::none)
                blitAt(i, lastDx);
            blitAt(i, dx);
            if (extra == Extra::oldPlacesPresented)
                bounds.unionRect(bounds, MSRect().unionRect(placeOf(i, dx), placeOf(i, lastDx)));
        }
        if (extra == Extra::oldPlacesPresented)
            screen.present(*target, bounds);
        benchmark::DoNotOptimize(target->getLineAdr(0, kChannelColor, 0));
        benchmark::DoNotOptimize(screen.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void Frame_YardstickBlits(benchmark::State& state)
{
    runDirectBlits(state, Extra::none);
}
BENCHMARK(Frame_YardstickBlits)->Arg(100);

void Frame_YardstickBlitsOldAndNew(benchmark::State& state)
{
    runDirectBlits(state, Extra::oldPlaces);
}
BENCHMARK(Frame_YardstickBlitsOldAndNew)->Arg(100);

void Frame_YardstickBlitsOldAndNewPresented(benchmark::State& state)
{
    runDirectBlits(state, Extra::oldPlacesPresented);
}
BENCHMARK(Frame_YardstickBlitsOldAndNewPresented)->Arg(100);

void Frame_YardstickPixman(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<MSPoint> at = places(count);
    std::vector<uint16_t> frameBits(static_cast<size_t>(kWidth) * kHeight);
    pixman_image_t* frameImage = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                                          reinterpret_cast<uint32_t*>(frameBits.data()), kWidth * 2);
    std::vector<uint16_t> opaqueBits(kSide * kSide);
    std::vector<uint32_t> alphaBits(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            opaqueBits[static_cast<size_t>(y * kSide + x)] = static_cast<uint16_t>(0x07E0 + x * 33 + y);
            // Premultiplied, as pixman composites.
            alphaBits[static_cast<size_t>(y * kSide + x)] = (uint32_t{kAlpha} << 24) | 0x006000;
        }
    pixman_image_t* opaque = pixman_image_create_bits(PIXMAN_r5g6b5, kSide, kSide,
                                                      reinterpret_cast<uint32_t*>(opaqueBits.data()), kSide * 2);
    pixman_image_t* alpha = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, alphaBits.data(), kSide * 4);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const int dx = shiftAt(frame);
        for (int i = 0; i < count; ++i) {
            const MSPoint& p = at[static_cast<size_t>(i)];
            const bool withAlpha = i % 2 == 1;
            pixman_image_composite32(withAlpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, withAlpha ? alpha : opaque, nullptr,
                                     frameImage, 0, 0, 0, 0, p.x + dx, p.y, kSide, kSide);
        }
        benchmark::DoNotOptimize(frameBits.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    pixman_image_unref(alpha);
    pixman_image_unref(opaque);
    pixman_image_unref(frameImage);
}
BENCHMARK(Frame_YardstickPixman)->Arg(100);

}  // namespace

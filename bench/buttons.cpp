// A scene of 100 animated buttons (48x24 pixels, 5-6-5 images) in a
// 1024x768 5-6-5 frame. One frame: ten buttons change hover (the mouse
// enters five and leaves five), the display's time step reaches every button
// and its state animation, and the frame is drawn by dirty regions on the
// headless DirectDraw display through the root display layer, as a game's
// frames are: precopy collects the changed rectangles, the frame is locked,
// one walk draws every layer over the pieces of the region it meets, the
// changed rectangles are presented into the window's screen image, then
// postcopy. Beside it the same scene of plain image sprites whose bitmaps
// are swapped (the layer tree without buttons and state animations), the
// same ten blits of the new looks called directly on a frame bitmap, and
// those blits followed by the presentation of their ten rectangles into a
// screen image.

#include "HeadlessGame.h"

#include <mediacore/MemAnimation.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/ZnButton.h>

#include <platform/VirtualScreen.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kW = 48;
constexpr int32_t kH = 24;
constexpr int32_t kColumns = 10;
constexpr int32_t kChanged = 10;
constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;

PRBasic<RBitmap> bitmap565(int32_t w, int32_t h, uint32_t colour)
{
    PRBasic<RBitmap> b(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(6);
    b->setFormat(format);
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b->setPixel(MSPoint(x, y), colour, 255, 0.0f);
    return b;
}

// Two looks, idle and mouseover, each one image of one object.
PRBasic<MemAnimation> buttonLooks()
{
    PRBasic<MemAnimation> anim(new MemAnimation);
    for (uint32_t id : {1u, 2u}) {
        PRBasic<MemAnimImage> image(new MemAnimImage);
        image->setId(int32_t(id));
        image->setBitmap(bitmap565(kW, kH, id == 1 ? 0x00808080 : 0x00FFC040));
        anim->getImageList()->setImage(image);
    }
    PRBasic<AnimObject> object = anim->newAnimObject();
    object->setIDs(0, -1, -1);
    object->setChannels(1);
    RDListIterator<AnimObject> objects(anim->getObjects());
    objects.addTail(object);
    const char* names[] = {"norm_idle", "norm_mouseover"};
    for (uint32_t i = 0; i < 2; ++i) {
        PRBasic<AnimListAnim> clip = anim->newAnimListAnim();
        clip->setName(names[i]);
        clip->setAnzFrames(1);
        PRBasic<AnimObjectFrames> table(new AnimObjectFrames(clip));
        table->setId(0);
        table->setMode(AnimObjectFrames::kModeCells);
        table->setAnzFC(1, 1);
        AnimFrameImage* cell = table->getFrame(0, 0);
        cell->setImageno(i + 1);
        clip->setObjectFrames(table);
        anim->getRootList()->addAnim(clip);
    }
    return anim;
}

MSPoint placeOf(int32_t i)
{
    return MSPoint(40 + (i % kColumns) * (kW + 40), 40 + (i / kColumns) * (kH + 40));
}

// Round r enters buttons 5r .. 5r + 4 and leaves the five entered before.
template <class Enter, class Leave>
void hoverRound(int64_t round, int32_t count, Enter enter, Leave leave)
{
    for (int32_t k = 0; k < kChanged / 2; ++k) {
        leave(size_t((round * 5 + k + count - 5) % count));
        enter(size_t((round * 5 + k) % count));
    }
}

constexpr int32_t kFrameW = 1024;
constexpr int32_t kFrameH = 768;

// Each frame: a hover round, the time step and the drawing. The layers are
// added to the game's root display layer by `populate`.
template <class Populate, class Enter, class Leave>
void runFrames(benchmark::State& state, int32_t count, Populate populate, Enter enter, Leave leave)
{
    HeadlessGame game(kFrameW, kFrameH);
    if (!game) {
        state.SkipWithError("no window");
        return;
    }
    populate(game.getRoot());
    int32_t t = 0;
    game.getDisplay().time(t, t);
    game.drawAll();
    int64_t round = 0;
    for (auto _ : state) {
        hoverRound(round++, count, enter, leave);
        t += 40;
        game.getDisplay().time(t, t);
        game.getDisplay().update();
        // The headless screen records every presentation for the tests;
        // kept, the records would grow through the run.
        platform::clearRecordedPresentations();
    }
    state.SetItemsProcessed(state.iterations() * kChanged);
}

void ButtonFrame_Kulisse(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    PRBasic<MemAnimation> looks = buttonLooks();
    std::vector<PRBasic<ZnButton>> buttons;
    for (int32_t i = 0; i < count; ++i) {
        buttons.emplace_back(new ZnButton);
        buttons.back()->cloneAnim(looks);
        buttons.back()->setFlags(kButtonActive | kButtonPressable | kButtonMouseoverClips);
        buttons.back()->setOffset(placeOf(i));
    }
    const auto send = [&](size_t i, uint32_t message) {
        int32_t result = 0;
        buttons[i]->getProducer().sendCallback(result, message, nullptr);
    };
    runFrames(
        state, count,
        [&](RMultiLayer& root) {
            for (const PRBasic<ZnButton>& b : buttons)
                root.addLayer(b);
        },
        [&](size_t i) { send(i, kEnter); }, [&](size_t i) { send(i, kLeave); });
}
BENCHMARK(ButtonFrame_Kulisse)->Arg(100);

void ButtonFrame_KulisseSprites(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    PRBasic<RBitmap> idle = bitmap565(kW, kH, 0x00808080);
    PRBasic<RBitmap> over = bitmap565(kW, kH, 0x00FFC040);
    std::vector<PRBasic<RImageSprite>> sprites;
    for (int32_t i = 0; i < count; ++i) {
        sprites.emplace_back(new RImageSprite);
        sprites.back()->setBitmap(idle);
        sprites.back()->setOffset(placeOf(i));
    }
    runFrames(
        state, count,
        [&](RMultiLayer& root) {
            for (const PRBasic<RImageSprite>& s : sprites)
                root.addLayer(s);
        },
        [&](size_t i) { sprites[i]->setBitmap(over); }, [&](size_t i) { sprites[i]->setBitmap(idle); });
}
BENCHMARK(ButtonFrame_KulisseSprites)->Arg(100);

// The ten blits of the new looks; presented, their rectangles are then
// copied into a screen image, as the display presents a frame of a few
// rectangles.
void runDirectBlits(benchmark::State& state, bool presented)
{
    const auto count = int32_t(state.range(0));
    PRBasic<RBitmap> idle = bitmap565(kW, kH, 0x00808080);
    PRBasic<RBitmap> over = bitmap565(kW, kH, 0x00FFC040);
    PRBasic<RBitmap> frame = bitmap565(kFrameW, kFrameH, 0);
    ScreenImage screen(kFrameW, kFrameH);
    const MSRect source(0, 0, kW, kH);
    std::vector<MSRect> changed;
    const auto blit = [&](size_t i, RBitmap* look) {
        const MSPoint at = placeOf(int32_t(i));
        changed.emplace_back(at.x, at.y, at.x + kW, at.y + kH);
        frame->blit(changed.back(), look, source, 255, 0.0f);
    };
    int64_t round = 0;
    for (auto _ : state) {
        changed.clear();
        hoverRound(round++, count, [&](size_t i) { blit(i, over); }, [&](size_t i) { blit(i, idle); });
        if (presented)
            for (const MSRect& r : changed)
                screen.present(*frame, r);
        benchmark::DoNotOptimize(frame->getMemPtr());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChanged);
}

void ButtonFrame_YardstickDirectBlits(benchmark::State& state)
{
    runDirectBlits(state, false);
}
BENCHMARK(ButtonFrame_YardstickDirectBlits)->Arg(100);

void ButtonFrame_YardstickDirectBlitsPresented(benchmark::State& state)
{
    runDirectBlits(state, true);
}
BENCHMARK(ButtonFrame_YardstickDirectBlitsPresented)->Arg(100);

} // namespace

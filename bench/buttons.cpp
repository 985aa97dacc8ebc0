// A scene of 100 animated buttons (48x24 pixels, 5-6-5 images) in a
// 1024x768 5-6-5 frame. One frame: ten buttons change hover (the mouse
// enters five and leaves five), the time step reaches every button and its
// state animation, and the frame is drawn by dirty regions as the root
// display layer draws it: precopy collects the changed rectangles, one walk
// draws every layer over the pieces of the region it meets, then postcopy.
// Beside it the same scene of plain image sprites whose bitmaps are swapped
// (the layer tree without buttons and state animations), and the same ten
// blits of the new looks called directly on the frame bitmap.

#include <mediacore/DisplayNotify.h>
#include <mediacore/MemAnimation.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/ZnButton.h>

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

// Draws frames of a tree by dirty regions into a 5-6-5 frame.
class DirtyFrames {
public:
    explicit DirtyFrames(RMultiLayer* tree) : root(tree), frame(bitmap565(1024, 768, 0))
    {
        data.target = frame;
        data.dirty = &dirty;
        step();
        data.mode = kCollectAll;
        root->precopy(&data);
        root->copy(&data);
        root->postcopy(&data);
        data.mode = kCollectChanges;
    }
    void step()
    {
        int32_t result = 0;
        t += 40;
        root->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    void draw()
    {
        dirty.clear();
        root->precopy(&data);
        root->copy(&data);
        root->postcopy(&data);
        benchmark::DoNotOptimize(frame->getMemPtr());
    }
    int32_t rects() const { return dirty.getSize(); }

private:
    RMultiLayer* root;
    PRBasic<RBitmap> frame;
    RRegion dirty;
    LayerCopyData data;
    int32_t t = 0;
};

// Round r enters buttons 5r .. 5r + 4 and leaves the five entered before.
template <class Enter, class Leave>
void hoverRound(int64_t round, int32_t count, Enter enter, Leave leave)
{
    for (int32_t k = 0; k < kChanged / 2; ++k) {
        leave(size_t((round * 5 + k + count - 5) % count));
        enter(size_t((round * 5 + k) % count));
    }
}

// Each frame: a hover round, the time step and the drawing.
template <class Enter, class Leave>
void runFrames(benchmark::State& state, RMultiLayer* root, int32_t count, Enter enter, Leave leave)
{
    DirtyFrames frames(root);
    int64_t round = 0;
    for (auto _ : state) {
        hoverRound(round++, count, enter, leave);
        frames.step();
        frames.draw();
    }
    state.counters["rects"] = double(frames.rects());
    state.SetItemsProcessed(state.iterations() * kChanged);
}

void ButtonFrame_Kulisse(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    PRBasic<MemAnimation> looks = buttonLooks();
    PRBasic<RMultiLayer> root(new RMultiLayer);
    std::vector<PRBasic<ZnButton>> buttons;
    for (int32_t i = 0; i < count; ++i) {
        buttons.emplace_back(new ZnButton);
        buttons.back()->cloneAnim(looks);
        buttons.back()->setFlags(kButtonActive | kButtonPressable | kButtonMouseoverClips);
        buttons.back()->setOffset(placeOf(i));
        root->addLayer(buttons.back());
    }
    const auto send = [&](size_t i, uint32_t message) {
        int32_t result = 0;
        buttons[i]->getProducer().sendCallback(result, message, nullptr);
    };
    runFrames(state, root, count, [&](size_t i) { send(i, kEnter); }, [&](size_t i) { send(i, kLeave); });
}
BENCHMARK(ButtonFrame_Kulisse)->Arg(100);

void ButtonFrame_KulisseSprites(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    PRBasic<RBitmap> idle = bitmap565(kW, kH, 0x00808080);
    PRBasic<RBitmap> over = bitmap565(kW, kH, 0x00FFC040);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    std::vector<PRBasic<RImageSprite>> sprites;
    for (int32_t i = 0; i < count; ++i) {
        sprites.emplace_back(new RImageSprite);
        sprites.back()->setBitmap(idle);
        sprites.back()->setOffset(placeOf(i));
        root->addLayer(sprites.back());
    }
    runFrames(state, root, count, [&](size_t i) { sprites[i]->setBitmap(over); },
              [&](size_t i) { sprites[i]->setBitmap(idle); });
}
BENCHMARK(ButtonFrame_KulisseSprites)->Arg(100);

void ButtonFrame_YardstickDirectBlits(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    PRBasic<RBitmap> idle = bitmap565(kW, kH, 0x00808080);
    PRBasic<RBitmap> over = bitmap565(kW, kH, 0x00FFC040);
    PRBasic<RBitmap> frame = bitmap565(1024, 768, 0);
    const MSRect source(0, 0, kW, kH);
    const auto blit = [&](size_t i, RBitmap* look) {
        const MSPoint at = placeOf(int32_t(i));
        frame->blit(MSRect(at.x, at.y, at.x + kW, at.y + kH), look, source, 255, 0.0f);
    };
    int64_t round = 0;
    for (auto _ : state) {
        hoverRound(round++, count, [&](size_t i) { blit(i, over); }, [&](size_t i) { blit(i, idle); });
        benchmark::DoNotOptimize(frame->getMemPtr());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChanged);
}
BENCHMARK(ButtonFrame_YardstickDirectBlits)->Arg(100);

} // namespace

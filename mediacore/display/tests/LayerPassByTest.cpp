// Groups pass by children that are settled since the last frame, and a
// group's copy passes by settled children that draw nothing into the region;
// the settled answers are kept from frame to frame until something they rest
// on changes. Two equal trees take the same random changes frame by frame:
// one of the engine's plain groups and image sprites, which may be passed by,
// and one of subclasses, which are always walked (drawn without a frame
// stamp, so that walking them leaves the other tree's kept answers alone).
// Both may hold a game's sprite that makes a change to its tree in the middle
// of a walk. Every frame both must collect the same dirty rectangles in the
// same order and draw the same pixels.
#include "src/DirtyPieces.h"
#include "FrameTestSupport.h"
#include "LayerTestSupport.h"
#include "anim/tests/AnimTestSupport.h"

#include <mediacore/RDisplayLayer.h>
#include <mediacore/StateAnim.h>
#include <mediacore/ZnButton.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Wide enough that most sprites lie far from a frame's few changes.
constexpr int32_t kW = 160;
constexpr int32_t kH = 112;

// Classes of their own: never passed by.
class WalkedGroup : public RMultiLayer {};
class WalkedSprite : public RImageSprite {};

// A game's sprite that runs a hook once in its next precopy, copy or
// postcopy, as a game's class may change other layers, or the walk's
// region, in its walks.
class MeddlingSprite : public RImageSprite {
public:
    using Hook = std::function<void(LayerCopyData*)>;
    Hook onPrecopy;
    Hook onCopy;
    Hook onPostcopy;

    void precopy(LayerCopyData* data) override
    {
        RImageSprite::precopy(data);
        run(onPrecopy, data);
    }
    void copy(LayerCopyData* data) override
    {
        RImageSprite::copy(data);
        run(onCopy, data);
    }
    void postcopy(LayerCopyData* data) override
    {
        RImageSprite::postcopy(data);
        run(onPostcopy, data);
    }

private:
    static void run(Hook& hook, LayerCopyData* data)
    {
        if (hook)
            std::exchange(hook, nullptr)(data);
    }
};

// One tree: the root, three nested groups (the middle one buffered) and two
// more (one in the other) beside them, sprites in each, a meddling sprite in
// the outer group (unless left out), and a pool of bitmaps of its own,
// shared by the sprites (changing one's pixels marks it for this tree only).
// A game may hold a group's dirty region and write it in any later frame.
struct Tree {
    PRBasic<RMultiLayer> root;
    std::vector<PRBasic<RMultiLayer>> groups;
    std::vector<PRBasic<RImageSprite>> sprites;
    PRBasic<MeddlingSprite> meddler;
    std::vector<PRBasic<RBitmap>> bitmaps;
    PRBasic<RBitmap> frame;
    RRegion* heldDirty = nullptr;
};

constexpr int kGroups = 5;
constexpr int kSprites = 12;
constexpr int kBitmaps = 5;

template <class Group, class Sprite>
Tree makeTree(uint32_t seed, bool meddling)
{
    std::mt19937 rng(seed);
    Tree t;
    t.root = new Group;
    t.frame = PRBasic<RBitmap>(makeBitmap(6, kW, kH).release());
    for (int i = 0; i < kBitmaps; ++i) {
        // Sizes in pairs: a swap to a bitmap of the same size changes no rectangle.
        t.bitmaps.emplace_back(makeBitmap(i % 2 == 0 ? 6 : 7, 10 + 3 * (i / 2), 8 + 2 * (i / 2)).release());
        randomize(*t.bitmaps.back(), rng);
    }
    PRBasic<RImageSprite> background = new Sprite;
    t.bitmaps.emplace_back(makeBitmap(6, kW, kH).release());
    randomize(*t.bitmaps.back(), rng);
    background->setBitmap(t.bitmaps.back());
    background->setPriority(-100);
    t.root->addLayer(background);
    // Group 0 in the root, group 1 in group 0, group 2 in group 1; group 3
    // in the root, group 4 in group 3.
    for (int g = 0; g < kGroups; ++g) {
        t.groups.emplace_back(new Group);
        t.groups.back()->setOffset(MSPoint(6 * g + 4, 5 * g + 3));
        t.groups.back()->setPriority(g);
        (g == 0 || g == 3 ? t.root.operator RMultiLayer*() : t.groups[size_t(g - 1)].operator RMultiLayer*())
            ->addLayer(t.groups.back());
    }
    // The middle group draws through a buffer: never passed by itself, its
    // children are.
    t.groups[1]->setBufferAutosize(stdFormat(6));
    for (int s = 0; s < kSprites; ++s) {
        t.sprites.emplace_back(new Sprite);
        t.sprites.back()->setBitmap(t.bitmaps[size_t(s % kBitmaps)]);
        t.sprites.back()->setOffset(MSPoint(17 * s % 130, 13 * s % 90));
        t.sprites.back()->setPriority(s);
        (s % 4 == 3 ? t.root.operator RMultiLayer*() : t.groups[size_t(s % kGroups)].operator RMultiLayer*())
            ->addLayer(t.sprites.back());
    }
    if (meddling) {
        t.meddler = new MeddlingSprite;
        t.meddler->setBitmap(t.bitmaps[0]);
        t.meddler->setOffset(MSPoint(70, 40));
        t.meddler->setPriority(4);
        t.groups[0]->addLayer(t.meddler);
    }
    return t;
}

// One change, chosen by `kind`, with the same numbers for both trees. Kinds
// 0 to 13 and 20 to 30 change something (a bitmap in place at 3, 22 to 24
// and 30), the others nothing.
void change(Tree& t, int kind, int32_t a, int32_t b, std::mt19937& pixels)
{
    RImageSprite& sprite = *t.sprites[size_t(a % kSprites)];
    RMultiLayer& group = *t.groups[size_t(a % kGroups)];
    RBitmap& shared = *t.bitmaps[size_t(b % kBitmaps)];
    const MSRect area(b % 6, b % 4, b % 6 + 4, b % 4 + 3);
    switch (kind) {
    case 0: sprite.setOffset(MSPoint(b % 140 - 8, (b / 7) % 100 - 6)); break;
    case 1: sprite.setAlpha(b % 3 == 0 ? 0 : 255 - b % 200); break;
    case 2: sprite.setBitmap(t.bitmaps[size_t(b % kBitmaps)]); break;
    case 3: {
        RBitmap& bitmap = *t.bitmaps[size_t(b % kBitmaps)];
        if (bitmap.isCreated())
            randomize(bitmap, pixels);
        bitmap.setChanged(true);
        break;
    }
    case 4: sprite.setHandle(MSPoint(b % 5, b % 3)); break;
    case 5:
        if (b % 2 == 0)
            group.setClipRect(MSRect(b % 20 - 5, b % 15 - 5, b % 20 + 20, b % 15 + 15));
        else
            group.clearClipRect();
        break;
    case 6: sprite.setPriority(b % 12); break;
    case 7: group.setOffset(MSPoint(b % 60 - 5, b % 40 - 5)); break;
    case 8: group.setAlpha(b % 2 == 0 ? 128 : 255); break;
    case 9: group.addOddDirty(MSRect(b % 40, b % 30, b % 40 + 7, b % 30 + 5)); break;
    case 10:
        if (sprite.getParent())
            sprite.getParent()->removeLayer(&sprite);
        else
            group.addLayer(&sprite);
        break;
    case 11: group.setZoom(b % 3 == 0 ? 2.0f : 1.0f); break;
    case 12: sprite.setZBufferOffset(float(b % 4)); break;
    case 13: group.setPriority(b % 5); break;
    case 20: sprite.releaseBitmap(); break;
    case 21: sprite.setValue(b % 2 == 0 ? kValueHandleX : kValueHandleY, b % 5); break;
    case 22: shared.fillArea(area, uint32_t(b) * 0x010203u, 255, 0.0f); break;
    case 23:
        shared.setBaseSize(MSPoint(8 + b % 9, 6 + b % 7));
        shared.createMem();
        randomize(shared, pixels);
        break;
    case 24:
        shared.releaseMem();
        if (b % 2 == 0)
            shared.createMem();
        break;
    case 25:
        // A group that handed out its dirty region keeps no answer again,
        // nor any group above it: only the innermost group does it here, so
        // the others still keep theirs.
        t.groups[kGroups - 1]->getDirtyRegion().add(area);
        break;
    case 26:
        if (t.groups[1]->isBuffered())
            t.groups[1]->setUnbuffered();
        else
            t.groups[1]->setBufferAutosize(stdFormat(6));
        break;
    case 27: group.addLayer(&sprite); break;
    case 28: sprite.setValue(b % 2 == 0 ? kValueOffsetX : kValueAlpha, b % 2 == 0 ? b % 140 - 8 : b % 256); break;
    case 29:
        if (t.heldDirty)
            t.heldDirty->add(area);
        break;
    case 30:
        // A new size without memory, and without marking the bitmap changed.
        if (!shared.isCreated())
            shared.convertBaseSize(MSPoint(8 + b % 9, 6 + b % 7));
        break;
    default: break;
    }
}

// A frame drawn as the root display layer draws it: the precopy's walk
// promised to the index of pieces, which is made before the copy. The
// walked tree is drawn without a stamp: its walks keep no answers.
RRegion drawFrame(RMultiLayer& root, RBitmap* frame, bool stamped)
{
    RRegion dirty;
    const MSRect screen(0, 0, kW, kH);
    dirty.setClippingRect(screen);
    DirtyPieces pieces;
    pieces.beginWalk(dirty, screen);
    FrameStamp stamp;
    LayerCopyData data;
    data.target = frame;
    data.dirty = &dirty;
    data.mode = kCollectChanges;
    data.frame = stamped ? &stamp : nullptr;
    data.pieces = &pieces;
    root.precopy(&data);
    pieces.make(dirty);
    root.copy(&data);
    data.pieces = nullptr;
    root.postcopy(&data);
    return dirty;
}

// One random change, the same for both trees.
struct Change {
    int kind;
    int32_t a;
    int32_t b;
    uint32_t pixelSeed;

    void apply(Tree& t) const
    {
        std::mt19937 pixels(pixelSeed);
        change(t, kind, a, b, pixels);
    }
};

// Frames of up to `maxChanges` random changes of kinds 0 to `lastKind` (some
// kinds change nothing, so some frames are steady); with a meddling sprite,
// in some frames it makes one more in its precopy, copy or postcopy, or adds
// a rectangle to the region in its copy. The two groups beside the others
// start zoomed by `zoom`; a game may hold the dirty region of group
// `heldGroup`.
struct FrameRun {
    int maxChanges;
    int frames;
    float zoom = 1.0f;
    bool meddling = true;
    int lastKind = 16;
    int heldGroup = -1;
    bool buffered = true;
};

void compareFrames(uint32_t seed, const FrameRun& run)
{
    Tree passed = makeTree<RMultiLayer, RImageSprite>(seed, run.meddling);
    Tree walked = makeTree<WalkedGroup, WalkedSprite>(seed, run.meddling);
    for (Tree* t : {&passed, &walked}) {
        for (RMultiLayer* g : {t->groups[3].operator RMultiLayer*(), t->groups[4].operator RMultiLayer*()})
            g->setZoom(run.zoom);
        if (run.heldGroup >= 0)
            t->heldDirty = &t->groups[size_t(run.heldGroup)]->getDirtyRegion();
        if (!run.buffered)
            t->groups[1]->setUnbuffered();
    }
    std::mt19937 rng(seed * 977);
    std::uniform_int_distribution<int> kinds(0, run.lastKind), count(0, run.maxChanges);
    std::uniform_int_distribution<int32_t> numbers(0, 10000);
    const auto randomChange = [&] { return Change{kinds(rng), numbers(rng), numbers(rng), uint32_t(rng())}; };
    for (int f = 0; f < run.frames; ++f) {
        for (int n = count(rng); n > 0; --n) {
            const Change c = randomChange();
            c.apply(passed);
            c.apply(walked);
        }
        const int walk = run.meddling ? int(rng() % 8) : 8;
        if (walk < 3) {
            const Change c = randomChange();
            for (Tree* t : {&passed, &walked}) {
                MeddlingSprite::Hook& hook = walk == 0 ? t->meddler->onPrecopy
                                             : walk == 1 ? t->meddler->onCopy
                                                         : t->meddler->onPostcopy;
                hook = [c, t](LayerCopyData*) { c.apply(*t); };
            }
        } else if (walk == 3) {
            const MSRect added(numbers(rng) % kW, numbers(rng) % kH, numbers(rng) % kW, numbers(rng) % kH);
            for (Tree* t : {&passed, &walked})
                t->meddler->onCopy = [added](LayerCopyData* data) { data->dirty->add(MSRect(added).normalize()); };
        }
        const RRegion dirtyPassed = drawFrame(*passed.root, passed.frame, true);
        const RRegion dirtyWalked = drawFrame(*walked.root, walked.frame, false);
        ASSERT_EQ(pieceTexts(dirtyPassed), pieceTexts(dirtyWalked)) << "seed " << seed << " frame " << f;
        ASSERT_EQ(mismatches(*passed.frame, *walked.frame), 0) << "seed " << seed << " frame " << f;
    }
}

TEST(LayerPassBy, SettledChildrenPassedByCollectAndDrawAsAWalkOverEveryChild)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        compareFrames(seed, {3, 120});
    }
}

// Mostly one change a frame: most sprites and groups, near the change or
// far from it, zoomed, clipped or buffered, are settled and passed by.
TEST(LayerPassBy, FramesOfSingleChangesCollectAndDrawAsAWalkOverEveryChild)
{
    for (uint32_t seed : {5u, 6u, 7u, 8u, 9u, 10u}) {
        compareFrames(seed, {1, 300});
    }
}

// The two groups beside the others start zoomed by 1.5, so the inner one's
// children are scaled twice: they lie and pass by at scaled places.
TEST(LayerPassBy, FramesOfSingleChangesInZoomedGroupsCollectAndDrawAsAWalkOverEveryChild)
{
    for (uint32_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        compareFrames(seed, {1, 300, 1.5f});
    }
}

// Without a game's class in the tree the settled answers are kept from frame
// to frame: every setter, bitmaps shared by sprites and changed in place
// (pixels, size, memory), dirty regions written through the group's
// reference (one held by the game and written in later frames), buffering
// switched and children moved between groups must reach the next frame.
TEST(LayerPassBy, AnswersKeptAcrossFramesFollowEveryChangeAsAWalkOverEveryChild)
{
    for (uint32_t seed : {41u, 42u, 43u, 44u, 45u, 46u, 47u, 48u}) {
        FrameRun run{1, 300, seed % 2 == 0 ? 1.5f : 1.0f, false, 34};
        run.heldGroup = seed % 4 == 1 ? 4 : -1;
        // A buffered group keeps no answer, nor any above it.
        run.buffered = seed % 4 < 2;
        compareFrames(seed, run);
    }
}

// Buttons and state animations of their own beside moving sprites. In the
// walked scene the buttons, the state animations and the sprites are
// subclasses (a button's own state animation is the engine's in both).
class WalkedButton : public ZnButton {};
class WalkedStateAnim : public StateAnim {};

struct ButtonScene {
    PRBasic<MemAnimation> looks;
    PRBasic<RMultiLayer> root;
    std::vector<PRBasic<ZnButton>> buttons;
    std::vector<PRBasic<StateAnim>> anims;
    std::vector<PRBasic<RImageSprite>> sprites;
    PRBasic<RBitmap> frame;
};

constexpr int kButtons = 8;
constexpr int kAnims = 4;
constexpr int kMovers = 6;
constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;
const char* const kLooks[] = {"norm_idle", "norm_mouseover"};

// Two looks of one object, of different sizes and places: the mouseover
// look reaches well beyond the idle one.
PRBasic<MemAnimation> buttonLooks()
{
    PRBasic<MemAnimation> looks = new MemAnimation;
    animtest::addObject(*looks, 0, 1);
    for (int32_t i = 0; i < 2; ++i) {
        animtest::addImage(*looks, i + 1, 12 + 12 * i, 8 + 8 * i, i == 0 ? 0x00808080u : 0x0040C0FFu);
        AnimListAnim* clip = animtest::addClip(*looks, looks->getRootList(), kLooks[i], 1,
                                               {{0, AnimObjectFrames::kModeCells, 1}});
        animtest::setCell(animtest::tableOf(clip, 0)->getFrame(0, 0), uint32_t(i + 1), -6 * i, -4 * i);
    }
    return looks;
}

template <class Group, class Button, class Anim, class Sprite>
ButtonScene makeButtonScene(MemAnimation* looks)
{
    ButtonScene scene;
    scene.looks = looks;
    scene.root = new Group;
    scene.frame = PRBasic<RBitmap>(makeBitmap(6, kW, kH).release());
    PRBasic<RImageSprite> background = new Sprite;
    background->setBitmap(solidBitmap(kW, kH, 0x1234));
    background->setPriority(-100);
    scene.root->addLayer(background);
    for (int i = 0; i < kButtons; ++i) {
        scene.buttons.emplace_back(new Button);
        scene.buttons.back()->cloneAnim(looks);
        scene.buttons.back()->setFlags(kButtonActive | kButtonPressable | kButtonMouseoverClips);
        scene.buttons.back()->setOffset(MSPoint(8 + 38 * (i % 4), 10 + 50 * (i / 4)));
        scene.root->addLayer(scene.buttons.back());
    }
    for (int i = 0; i < kAnims; ++i) {
        scene.anims.emplace_back(new Anim);
        scene.anims.back()->shallowClone(looks);
        scene.anims.back()->setState(kLooks[0]);
        scene.anims.back()->setOffset(MSPoint(20 + 36 * i, 36));
        scene.root->addLayer(scene.anims.back());
    }
    for (int i = 0; i < kMovers; ++i) {
        scene.sprites.emplace_back(new Sprite);
        scene.sprites.back()->setBitmap(solidBitmap(9, 7, uint16_t(0xF800 >> (2 * i))));
        scene.sprites.back()->setPriority(10);
        scene.root->addLayer(scene.sprites.back());
    }
    return scene;
}

// Kinds 20 and 21 change or show the scene's look bitmaps, which its
// buttons and state animations share.
void changeButtons(ButtonScene& scene, int kind, int32_t a, int32_t b)
{
    ZnButton& button = *scene.buttons[size_t(a % kButtons)];
    StateAnim& anim = *scene.anims[size_t(a % kAnims)];
    RImageSprite& mover = *scene.sprites[size_t(a % kMovers)];
    RBitmap* look = scene.looks->getImage(1 + b % 2)->getBitmap();
    int32_t ignored = 0;
    switch (kind) {
    case 0: button.getProducer().sendCallback(ignored, b % 2 == 0 ? kEnter : kLeave, nullptr); break;
    case 1: button.setOffset(MSPoint(b % 150 - 5, (b / 3) % 100 - 5)); break;
    case 2: button.setAlpha(b % 3 == 0 ? 0 : 255); break;
    case 3: button.setZoom(b % 3 == 0 ? 1.5f : 1.0f); break;
    case 4: anim.goState(kLooks[b % 2]); break;
    case 5: anim.setState(kLooks[b % 2]); break;
    case 6: anim.setOffset(MSPoint(b % 150 - 5, (b / 3) % 100 - 5)); break;
    case 7: anim.setWaitFlag(true); break;
    case 8:
        if (button.getParent())
            scene.root->removeLayer(&button);
        else
            scene.root->addLayer(&button);
        break;
    case 20: look->fillArea(MSRect(b % 8, b % 5, b % 8 + 5, b % 5 + 4), uint32_t(b) * 0x030201u, 255, 0.0f); break;
    case 21: mover.setBitmap(look); break;
    case 22: button.setPressed(b % 2 == 0, false); break;
    case 23: button.setEnable(b % 3 != 0); break;
    case 24: button.getStateAnim()->setWaitFlag(true); break;
    case 25: anim.enable(b % 2 == 0); break;
    case 26: anim.queueAnim(kLooks[b % 2], kLooks[(b / 2) % 2], kLooks[(b / 4) % 2], b % 3 == 0); break;
    default: {
        RImageSprite& sprite = *scene.sprites[size_t(a % kMovers)];
        sprite.setOffset(MSPoint(b % 160 - 4, (b / 5) % 112 - 4));
        break;
    }
    }
}

// Up to `maxChanges` random changes of kinds 0 to `lastKind`, each made alike
// to both scenes.
template <class Scene, class Change>
void changeBoth(std::mt19937& rng, int maxChanges, int lastKind, Scene& passed, Scene& walked, Change change)
{
    std::uniform_int_distribution<int> kinds(0, lastKind), count(0, maxChanges);
    std::uniform_int_distribution<int32_t> numbers(0, 10000);
    for (int n = count(rng); n > 0; --n) {
        const int kind = kinds(rng);
        const int32_t a = numbers(rng);
        const int32_t b = numbers(rng);
        change(passed, kind, a, b);
        change(walked, kind, a, b);
    }
}

// Each frame up to `maxChanges` random changes of kinds 0 to `lastKind`, a
// time step and the drawing; a state animation's due wait for streamed data
// ends in its precopy in both. The scenes share one set of looks or have
// their own.
void compareButtonFrames(uint32_t seed, int maxChanges, int lastKind, bool ownLooks)
{
    const PRBasic<MemAnimation> looks = buttonLooks();
    ButtonScene passed = makeButtonScene<RMultiLayer, ZnButton, StateAnim, RImageSprite>(looks);
    ButtonScene walked =
        makeButtonScene<WalkedGroup, WalkedButton, WalkedStateAnim, WalkedSprite>(ownLooks ? buttonLooks() : looks);
    std::mt19937 rng(seed);
    for (int f = 0; f < 300; ++f) {
        changeBoth(rng, maxChanges, lastKind, passed, walked, changeButtons);
        platform::advanceClock(40);
        const int32_t t = int32_t(GetTickCount());
        for (ButtonScene* scene : {&passed, &walked}) {
            int32_t ignored = 0;
            scene->root->getProducer().sendCallback(ignored, kMsgTime, new TimeNotify(nullptr, t, t));
        }
        const RRegion dirtyPassed = drawFrame(*passed.root, passed.frame, true);
        const RRegion dirtyWalked = drawFrame(*walked.root, walked.frame, false);
        ASSERT_EQ(pieceTexts(dirtyPassed), pieceTexts(dirtyWalked)) << "seed " << seed << " frame " << f;
        ASSERT_EQ(mismatches(*passed.frame, *walked.frame), 0) << "seed " << seed << " frame " << f;
        for (int i = 0; i < kAnims; ++i)
            ASSERT_EQ(passed.anims[size_t(i)]->getWaitFlag(), walked.anims[size_t(i)]->getWaitFlag())
                << "seed " << seed << " frame " << f;
    }
}

TEST(LayerPassBy, ButtonsAndStateAnimationsPassedByCollectAndDrawAsAWalkOverEveryChild)
{
    platform::enableManualClock(1000);
    for (uint32_t seed : {21u, 22u, 23u})
        compareButtonFrames(seed, 2, 11, false);
    platform::disableManualClock();
}

// Mostly steady frames, so buttons and state animations keep their settled
// answers across frames: presses, enabling, waits, queued clips and look
// bitmaps changed in place under the buttons that show them.
TEST(LayerPassBy, ButtonAnswersKeptAcrossFramesFollowEveryChangeAsAWalkOverEveryChild)
{
    platform::enableManualClock(1000);
    for (uint32_t seed : {51u, 52u, 53u, 54u})
        compareButtonFrames(seed, 1, 26, true);
    platform::disableManualClock();
}

// A group wider than one word of its marks of children that keep no
// settled answer: 150 sprites on a grid, a quarter of them in a group of
// their own among them, sharing a few bitmaps; optionally a game's sprite
// among the children that moves another sprite or changes a shared bitmap in
// the middle of its walks.
struct WideScene {
    PRBasic<RMultiLayer> root;
    PRBasic<RMultiLayer> inner;
    std::vector<PRBasic<RImageSprite>> sprites;
    std::vector<PRBasic<RBitmap>> bitmaps;
    PRBasic<MeddlingSprite> meddler;
    PRBasic<RBitmap> frame;
};

constexpr int kWide = 150;

template <class Group, class Sprite>
WideScene makeWideScene(bool meddling)
{
    WideScene scene;
    std::mt19937 rng(77);
    scene.root = new Group;
    scene.inner = new Group;
    scene.inner->setOffset(MSPoint(3, 2));
    scene.inner->setPriority(75);
    scene.frame = PRBasic<RBitmap>(makeBitmap(6, kW, kH).release());
    for (int i = 0; i < kBitmaps; ++i) {
        scene.bitmaps.emplace_back(makeBitmap(6, 6 + i, 5 + i).release());
        randomize(*scene.bitmaps.back(), rng);
    }
    for (int i = 0; i < kWide; ++i) {
        scene.sprites.emplace_back(new Sprite);
        scene.sprites.back()->setBitmap(scene.bitmaps[size_t(i % kBitmaps)]);
        scene.sprites.back()->setOffset(MSPoint(i % 15 * 10 + 2, i / 15 * 11 + 1));
        scene.sprites.back()->setPriority(i);
        (i % 4 == 1 ? scene.inner : scene.root)->addLayer(scene.sprites.back());
    }
    scene.root->addLayer(scene.inner);
    if (meddling) {
        scene.meddler = new MeddlingSprite;
        scene.meddler->setBitmap(scene.bitmaps[0]);
        scene.meddler->setOffset(MSPoint(70, 50));
        scene.meddler->setPriority(64);
        scene.root->addLayer(scene.meddler);
    }
    return scene;
}

// Half the changes go to sprites at the ends of the words of marks.
void changeWide(WideScene& scene, int kind, int32_t a, int32_t b)
{
    constexpr int kEnds[] = {0, 62, 63, 64, 65, 126, 127, 128, 129, 149};
    const int which = a % 2 == 0 ? kEnds[size_t(a / 2 % 10)] : a % kWide;
    RImageSprite& sprite = *scene.sprites[size_t(which)];
    switch (kind) {
    case 0: sprite.setOffset(MSPoint(b % 150, (b / 3) % 105)); break;
    case 1: sprite.setBitmap(scene.bitmaps[size_t(b % kBitmaps)]); break;
    case 2:
        scene.bitmaps[size_t(b % kBitmaps)]->fillArea(MSRect(0, 0, 3, 3), uint32_t(b) * 0x010305u, 255, 0.0f);
        break;
    case 3: sprite.setPriority(b % kWide); break;
    case 4:
        if (sprite.getParent())
            sprite.getParent()->removeLayer(&sprite);
        else
            (b % 2 == 0 ? scene.root : scene.inner)->addLayer(&sprite);
        break;
    case 5: sprite.setAlpha(b % 2 == 0 ? 255 : 100); break;
    case 6:
        if (scene.meddler) {
            RImageSprite* moved = scene.sprites[size_t(b % kWide)];
            RBitmap* shared = scene.bitmaps[size_t(b % kBitmaps)];
            const MSPoint to(b % 150, (b / 7) % 105);
            MeddlingSprite::Hook& hook = b % 3 == 0   ? scene.meddler->onPrecopy
                                         : b % 3 == 1 ? scene.meddler->onCopy
                                                      : scene.meddler->onPostcopy;
            if (b % 2 == 0)
                hook = [moved, to](LayerCopyData*) { moved->setOffset(to); };
            else
                hook = [shared](LayerCopyData*) { shared->fillArea(MSRect(1, 1, 4, 4), 0x00FF00FFu, 255, 0.0f); };
        }
        break;
    default: break;
    }
}

TEST(LayerPassBy, WideGroupsVisitTheirChildrenAsAWalkOverEveryChild)
{
    for (const bool meddling : {false, true}) {
        for (uint32_t seed : {61u, 62u, 63u}) {
            WideScene passed = makeWideScene<RMultiLayer, RImageSprite>(meddling);
            WideScene walked = makeWideScene<WalkedGroup, WalkedSprite>(meddling);
            std::mt19937 rng(seed);
            for (int f = 0; f < 200; ++f) {
                changeBoth(rng, 2, 9, passed, walked, changeWide);
                const RRegion dirtyPassed = drawFrame(*passed.root, passed.frame, true);
                const RRegion dirtyWalked = drawFrame(*walked.root, walked.frame, false);
                ASSERT_EQ(pieceTexts(dirtyPassed), pieceTexts(dirtyWalked))
                    << "meddling " << meddling << " seed " << seed << " frame " << f;
                ASSERT_EQ(mismatches(*passed.frame, *walked.frame), 0)
                    << "meddling " << meddling << " seed " << seed << " frame " << f;
            }
        }
    }
}

// A game's callback on the root display layer's post-process notice, which
// moves one of its sprites after the frame is drawn and before it is
// recorded as drawn.
class MoveAfterDrawing : public Linkable {
public:
    MoveAfterDrawing(RDisplayLayer& root, std::vector<PRBasic<RImageSprite>>& sprites) : sprites(sprites)
    {
        root.getProducer().addCallback(RMemberCallback<MoveAfterDrawing>::create(this, &MoveAfterDrawing::cb));
    }
    ~MoveAfterDrawing() override { removeAllLinks(); }

    int32_t which = -1;
    MSPoint to;

private:
    bool cb(int32_t&, uint32_t id, RBasic*, void*)
    {
        if (id == 0x40100802 && which >= 0)
            sprites[size_t(which)]->setOffset(std::exchange(to, MSPoint()));
        which = -1;
        return false;
    }
    std::vector<PRBasic<RImageSprite>>& sprites;
};

struct DisplayScene {
    PRBasic<TestDisplay> display = new TestDisplay(6, kW, kH);
    PRBasic<RDisplayLayer> root = new RDisplayLayer(display);
    std::vector<PRBasic<RImageSprite>> sprites;
    std::unique_ptr<MoveAfterDrawing> mover;
};

template <class Group, class Sprite>
void fillDisplayScene(DisplayScene& scene)
{
    PRBasic<RMultiLayer> group = new Group;
    scene.root->addLayer(group);
    for (int i = 0; i < 6; ++i) {
        scene.sprites.emplace_back(new Sprite);
        scene.sprites.back()->setBitmap(solidBitmap(10 + i, 8, uint16_t(0x07E0 + 0x0841 * i)));
        scene.sprites.back()->setOffset(MSPoint(25 * i, 15 * i));
        RMultiLayer* parent = i % 2 == 0 ? static_cast<RMultiLayer*>(scene.root) : group.operator RMultiLayer*();
        parent->addLayer(scene.sprites.back());
    }
    scene.mover = std::make_unique<MoveAfterDrawing>(*scene.root, scene.sprites);
    scene.display->redraw();
}

// Frames of the root display layer in which a game's post-process callback
// moves a sprite: each frame is drawn and presented as over sprites that are
// always walked.
TEST(LayerPassBy, MovesAfterDrawingLeaveFramesAsAWalkOverEveryChild)
{
    platform::enableManualClock(1000);
    DisplayScene passed;
    DisplayScene walked;
    fillDisplayScene<RMultiLayer, RImageSprite>(passed);
    fillDisplayScene<WalkedGroup, WalkedSprite>(walked);
    std::mt19937 rng(31);
    std::uniform_int_distribution<int32_t> sprite(0, 5), x(-5, kW), y(-5, kH), kind(0, 3);
    for (int f = 0; f < 200; ++f) {
        const int k = kind(rng);
        const int32_t which = sprite(rng);
        const MSPoint to(x(rng), y(rng));
        for (DisplayScene* scene : {&passed, &walked}) {
            if (k == 0)
                scene->sprites[size_t(which)]->setOffset(to);
            else if (k == 1)
                std::tie(scene->mover->which, scene->mover->to) = std::pair(which, to);
            scene->display->update();
        }
        ASSERT_EQ(mismatches(*passed.display->frame, *walked.display->frame), 0) << "frame " << f;
        ASSERT_EQ(passed.display->presented.size(), walked.display->presented.size());
        const Presented& a = passed.display->presented.back();
        const Presented& b = walked.display->presented.back();
        ASSERT_TRUE(a.kind == b.kind && a.rect == b.rect && a.rects == b.rects) << "frame " << f;
    }
    platform::disableManualClock();
}

} // namespace

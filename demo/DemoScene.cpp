/*
 * Loads the pictures from the data drive, turns them into sprites on the root display layer and
 * keeps them moving through three callbacks. build() fills the list of layers, adds them to the
 * root and then registers the callbacks; clear() undoes this and also serves the destructor. Time
 * messages turn the shuttles round, mouse moves carry the cursor sprite, and a press on the door
 * starts the ring and the ghost's glide. The door handler takes the click's position from the
 * cursor sprite, so it depends on the mouse handler having run before it.
 */
#include "DemoScene.h"

#include "DemoFiles.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/ImageFrameSprite.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RFont.h>
#include <mediacore/RFrameSprite.h>

#include <corelib/RCallback.h>

#include <string>

namespace {

// Shared by the house, its click mask and the ring's centre, so they shift together. The headless
// test clicks at fixed coordinates that match this place.
const MSPoint kHousePlace(400, 250);
constexpr DWORD kGlideMs = 1200;
constexpr int32_t kRingMs = 800;

// Gives a null handle when the picture does not load, which build() tests for all pictures at
// once. The drive must have been added before, since the path is of the form "D:\ball.myp".
PRBasic<RBitmap> picture(const char* name)
{
    PRBasic<RBitmap> bitmap(new RBitmap);
    const std::string path = std::string(1, kDemoDrive) + ":\\" + name;
    if (!bitmap->loadImage(MCString(path.c_str())))
        return PRBasic<RBitmap>();
    return bitmap;
}

// Returns the layer under its own type, so a new sprite can be placed and put into its typed
// handle in one expression.
template <class Layer>
Layer* placed(Layer* layer, MSPoint offset, int32_t priority)
{
    layer->setOffset(offset);
    layer->setPriority(priority);
    return layer;
}

} // namespace

DemoScene::~DemoScene()
{
    clear();
}

bool DemoScene::build(RDisplayLayer* rootLayer, RDisplay* frameDisplay)
{
    root = rootLayer;
    display = frameDisplay;
    PRBasic<RBitmap> background = picture(kBackgroundFile);
    PRBasic<RBitmap> ball = picture(kBallFile);
    PRBasic<RBitmap> gem = picture(kGemFile);
    PRBasic<RBitmap> ghostPicture = picture(kGhostFile);
    PRBasic<RBitmap> house = picture(kHouseFile);
    PRBasic<RBitmap> panel = picture(kPanelFile);
    PRBasic<RBitmap> arrow = picture(kCursorFile);
    door = new ClickSprite;
    // Tested before any layer is added or callback registered, so a failed build leaves nothing of
    // the scene on the root.
    if (!background || !ball || !gem || !ghostPicture || !house || !panel || !arrow ||
        !door->loadBitmap(MCString((std::string(1, kDemoDrive) + ":\\" + kDoorMaskFile).c_str())))
        return false;

    PRBasic<RImageSprite> backdrop(new RImageSprite);
    backdrop->setBitmap(background);
    layers.push_back(static_cast<RLayer*>(backdrop));

    // The image frame draws from a 5-6-5 source.
    GfxFormat hiColour;
    hiColour.setStdGfxFormat(6);
    panel->convertFormat(hiColour);
    PRBasic<ImageFrameSprite> board(placed(new ImageFrameSprite, MSPoint(20, 330), 1));
    board->setBitmap(panel);
    // The panel picture is 24 pixels square, so borders of 8 leave a centre of 8 by 8.
    board->setBorders(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    board->setSize(200, 90);
    layers.push_back(static_cast<RLayer*>(board));

    PRBasic<RImageSprite> houseSprite(placed(new RImageSprite, kHousePlace, 2));
    houseSprite->setBitmap(house);
    layers.push_back(static_cast<RLayer*>(houseSprite));
    // The mask has the house picture's size and stands at the same offset, so its opaque pixels
    // lie exactly over the painted door.
    placed(static_cast<ClickSprite*>(door), kHousePlace, 3);
    layers.push_back(static_cast<RLayer*>(door));

    addShuttle(ball, MSPoint(20, 40), MSPoint(560, 150), 3000, 4);
    addShuttle(gem, MSPoint(590, 420), MSPoint(40, 250), 4400, 5);

    ghost = placed(new RSoftImageSprite, MSPoint(60, 160), 6);
    ghost->setBitmap(ghostPicture);
    // Sets the starting point of the fade: the next call raises the alpha from 0 to 230 over time.
    ghost->setAlpha(0);
    ghost->setAlpha(230, 1500);
    layers.push_back(static_cast<RLayer*>(ghost));

    rings = placed(new ZnKringel(MSPoint(0, 0), MSPoint(640, 480), 0), MSPoint(0, 0), 7);
    layers.push_back(static_cast<RLayer*>(rings));

    PRBasic<RColorSprite> bar(placed(new RColorSprite, MSPoint(0, 440), 8));
    bar->setSize(640, 40);
    bar->setColor(0x00302010);
    bar->setAlpha(150);
    layers.push_back(static_cast<RLayer*>(bar));

    PRBasic<RFrameSprite> editFrame(new RFrameSprite);
    // Same place and size as the line edit below, so the two must be changed together.
    editFrame->setFrame(MSPoint(20, 448), MSPoint(260, 24), 255, 0x0000C0FF, 2);
    editFrame->setPriority(9);
    layers.push_back(static_cast<RLayer*>(editFrame));

    edit = placed(new LineEditSprite, MSPoint(20, 448), 10);
    edit->setSize(260, 24);
    edit->setFont(globalFonts.newFont("DejaVu Sans", 16, 0, 0.0));
    edit->setTextColor(0x00FFFFFF, 255);
    edit->setBackgroundColor(0x00000000, 0);
    edit->setFullEdit(true);
    edit->setLimit(30);
    edit->setText("Hallo Kulisse");
    edit->setActive(true);
    layers.push_back(static_cast<RLayer*>(edit));

    // The cursor is drawn in every frame; it is never hit.
    cursor = placed(new RImageSprite, MSPoint(-32, -32), 100);
    // The arrow is 16 by 24 pixels, so at (-32,-32) it stays wholly outside the picture until the
    // first mouse move.
    cursor->setBitmap(arrow);
    // An 8-bit alpha ends at 255, so no pixel reaches this threshold.
    cursor->setClickThreshold(256);
    layers.push_back(static_cast<RLayer*>(cursor));

    for (const PRBasic<RLayer>& layer : layers)
        root->addLayer(layer);

    timeCallback = RMemberCallback<DemoScene>::create(this, &DemoScene::cbTime);
    root->getProducer().addCallback(timeCallback);
    // Before the display link and the root display layer, which pass it on.
    mouseCallback = RMemberCallback<DemoScene>::create(this, &DemoScene::cbMouse, nullptr, -20);
    display->producer.addCallback(mouseCallback);
    doorCallback = RMemberCallback<DemoScene>::create(this, &DemoScene::cbDoor);
    door->getProducer().addCallback(doorCallback);
    return true;
}

void DemoScene::addShuttle(RBitmap* bitmap, MSPoint from, MSPoint to, DWORD duration, int32_t priority)
{
    Shuttle shuttle{placed(new RImageSprite, from, priority), new RMovement2DLinear, from, to, duration};
    shuttle.sprite->setBitmap(bitmap);
    shuttle.movement->setData(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                              static_cast<float>(to.y), duration);
    // One movement drives both axes, its value 0 for x and 1 for y, so they cannot drift apart and
    // cbTime() has a single end to watch.
    shuttle.sprite->bindMovement(kValueOffsetX, shuttle.movement, 0, 1, false);
    shuttle.sprite->bindMovement(kValueOffsetY, shuttle.movement, 1, 1, true);
    layers.push_back(static_cast<RLayer*>(shuttle.sprite));
    shuttles.push_back(shuttle);
}

void DemoScene::clear()
{
    // The callbacks go first: cbMouse() and cbDoor() use the sprite handles without a null test,
    // and these are reset below.
    for (PRBasic<RCallback>* callback : {&timeCallback, &mouseCallback, &doorCallback}) {
        if (*callback)
            (*callback)->remove();
        *callback = nullptr;
    }
    for (Shuttle& shuttle : shuttles) {
        shuttle.sprite->bindMovement(kValueOffsetX, nullptr, 0, 0, false);
        shuttle.sprite->bindMovement(kValueOffsetY, nullptr, 0, 0, false);
    }
    // The root is null when build() never ran or clear() has already run, so a repeated call does
    // nothing here.
    if (root)
        for (const PRBasic<RLayer>& layer : layers)
            root->removeLayer(layer);
    shuttles.clear();
    layers.clear();
    ghost = nullptr;
    door = nullptr;
    rings = nullptr;
    edit = nullptr;
    cursor = nullptr;
    root = nullptr;
    display = nullptr;
}

// A shuttle at its end turns back.
bool DemoScene::cbTime(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgTime || param == nullptr)
        return false;
    // The new leg starts at the message's own time, which keeps the shuttles on whichever clock
    // drives the display.
    const auto now = static_cast<DWORD>(static_cast<TimeNotify*>(param)->time1);
    for (Shuttle& shuttle : shuttles) {
        if (!shuttle.movement->isFinished())
            continue;
        // The ball arrives at (560,150); after the swap it runs from there back to (20,40) in the
        // same 3000 ms.
        std::swap(shuttle.from, shuttle.to);
        shuttle.movement->setData(static_cast<float>(shuttle.from.x), static_cast<float>(shuttle.from.y),
                                  static_cast<float>(shuttle.to.x), static_cast<float>(shuttle.to.y),
                                  shuttle.duration);
        shuttle.movement->start(now);
    }
    return false;
}

bool DemoScene::cbMouse(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgMouseMove && param != nullptr) {
        const auto* mouse = static_cast<MouseNotify*>(param);
        cursor->setOffset(MSPoint(mouse->x, mouse->y));
    }
    return false;
}

// A press on the door: a ring around it, and the ghost glides to the click.
bool DemoScene::cbDoor(int32_t&, uint32_t id, RBasic*, void*)
{
    if (id != kMsgLButtonDown)
        return false;
    // With the present numbers this is (400 + 160 / 2, 250 + 182 / 2) = (480,341).
    const MSPoint doorCentre(kHousePlace.x + (kDoorLeft + kDoorRight) / 2,
                             kHousePlace.y + (kDoorTop + kDoorBottom) / 2);
    rings->hideAllKringel(true);
    // From 90 to 450 is 360 degrees, a closed ring. The counter gives each press a new number.
    rings->showKringel(doorCentre, MSPoint(30, 40), Color32(255, 220, 0), 90.0, 450.0, ++clicks, kRingMs, 3,
                       Color32(0, 0, 0, 120), MSPoint(2, 2));
    // The cursor sprite stands where the mouse is.
    const MSPoint click = cursor->getOffset();
    // The ghost is 64 by 72 pixels, so this centres it over the click with its hem 8 pixels above:
    // a click at (480,341) sends it to (448,261).
    ghost->setOffset(MSPoint(click.x - 32, click.y - 80), kGlideMs);
    return false;
}

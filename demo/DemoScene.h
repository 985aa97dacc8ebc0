// The demo's picture: a background with image sprites moving over it by
// bound movements, a ghost that glides and fades (soft image sprite),
// colour, frame and image-frame sprites, a house whose door takes clicks
// (click sprite), a ring group, a line edit that takes typing, and a cursor
// sprite that follows the mouse. A click on the door draws a ring around it
// and sends the ghost gliding to the click. Made by the host on the root
// display layer; belongs to the main thread.
#pragma once

#include <mediacore/ClickSprite.h>
#include <mediacore/LineEditSprite.h>
#include <mediacore/RDisplay.h>
#include <mediacore/RDisplayLayer.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RSoftImageSprite.h>
#include <mediacore/ZnKringel.h>

#include <corelib/Link.h>
#include <corelib/RMovement.h>

#include <vector>

class DemoScene : public Linkable {
public:
    DemoScene() = default;
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Loads the pictures from the data drive and puts the layers on the
    // root; false when a picture does not load.
    bool build(RDisplayLayer* root, RDisplay* display);
    // Takes every layer off the root.
    void clear();

private:
    // A sprite going to and fro between two places by one bound movement.
    struct Shuttle {
        PRBasic<RImageSprite> sprite;
        PRBasic<RMovement2DLinear> movement;
        MSPoint from;
        MSPoint to;
        DWORD duration;
    };

    void addShuttle(RBitmap* picture, MSPoint from, MSPoint to, DWORD duration, int32_t priority);
    bool cbTime(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbMouse(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbDoor(int32_t& result, uint32_t id, RBasic* param, void* user);

    PRBasic<RDisplayLayer> root;
    PRBasic<RDisplay> display;
    std::vector<Shuttle> shuttles;
    std::vector<PRBasic<RLayer>> layers;
    PRBasic<RSoftImageSprite> ghost;
    PRBasic<ClickSprite> door;
    PRBasic<ZnKringel> rings;
    PRBasic<LineEditSprite> edit;
    PRBasic<RImageSprite> cursor;
    PRBasic<RCallback> timeCallback;
    PRBasic<RCallback> mouseCallback;
    PRBasic<RCallback> doorCallback;
    int32_t clicks = 0;
};

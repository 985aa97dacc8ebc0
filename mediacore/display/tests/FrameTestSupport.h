// Helpers of the display tests: a display over a RAM bitmap that records
// how each frame was presented, a listener that logs the ids arriving on a
// producer, and a window that hands its messages to the engine's
// translator.
#pragma once

#include "bitmaps/tests/BitmapTestSupport.h"

#include <mediacore/RDisplay.h>

#include <corelib/RCallback.h>
#include <corelib/RRegion.h>

#include <appshell/int_MyWin.h>

#include <platform/CWnd.h>
#include <platform/VirtualScreen.h>

#include <vector>

// How a frame reached the screen.
struct Presented {
    enum Kind { Whole, Rect, Region } kind;
    MSRect rect;
    LONG rects = 0;
};

class TestDisplay : public RDisplay {
public:
    explicit TestDisplay(uint16_t format = 6, int32_t w = 640, int32_t h = 480)
        : frameFormat(format), frame(makeBitmap(format, w, h).release())
    {
    }
    int32_t getType() override { return 1; }
    int32_t getW() override { return static_cast<int32_t>(frame->getBitmapSize().x); }
    int32_t getH() override { return static_cast<int32_t>(frame->getBitmapSize().y); }
    void setDisplayFormat(GfxFormat&) override {}
    void setBaseSize(MSPoint size) override { frame = makeBitmap(frameFormat, size.x, size.y).release(); }
    RBitmap* getBitmap() override { return available ? static_cast<RBitmap*>(frame) : nullptr; }
    // The frame's guard presents a rectangle as a region form without region.
    void releaseBitmap(const MSRect& rect, RRegion* region) override
    {
        if (region == nullptr)
            releaseBitmap(rect);
        else
            presented.push_back({Presented::Region, rect, region->getSize()});
    }
    void releaseBitmap(const MSRect& rect) override { presented.push_back({Presented::Rect, rect}); }
    void releaseBitmap() override { presented.push_back({Presented::Whole, MSRect()}); }

    uint16_t frameFormat;
    PRBasic<RBitmap> frame;
    bool available = true;
    std::vector<Presented> presented;
};

// Logs every id sent on a producer; answers handled for `handles`.
class Listener : public RBasic, public Linkable {
public:
    Listener(CBProducer& producer, int32_t priority, uint32_t handles = 0) : handled(handles)
    {
        callback = RMemberCallback<Listener>::create(this, &Listener::cb, nullptr, priority, 0, -1);
        producer.addCallback(callback);
    }
    ~Listener() override { removeAllLinks(); }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        ids.push_back(id);
        params.push_back(PRBasic<RBasic>(param));
        return id == handled;
    }
    uint32_t handled;
    PRBasic<RCallback> callback;
    std::vector<uint32_t> ids;
    std::vector<PRBasic<RBasic>> params;
};

class GameWindow : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return translator != nullptr && translator->OnWndMsg(message, wParam, lParam, result);
    }
    int_MyWin* translator = nullptr;
};

// Opens `window` as the headless game window (300x200 at (10,20), in front)
// with its translator delivering at once; false when it could not be made.
inline bool openGameWindow(GameWindow& window, PRBasic<int_MyWin>& myWin)
{
    platform::setHeadlessModes(platform::HeadlessModes{});
    if (!window.CreateEx(0, AfxRegisterWndClass(0), "Spiel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200,
                         nullptr, nullptr))
        return false;
    SetForegroundWindow(window.GetSafeHwnd());
    myWin = new int_MyWin(&window);
    myWin->enableImmediate(true);
    window.translator = myWin;
    return true;
}

// The benchmarks' game window: a window of the given size on the headless
// back-end with the DirectDraw display joined to it (16-bit frames, no
// sleeping) and the root display layer on it, as a host sets them up. The
// frames it draws are presented into the window's screen image. Beside it
// the screen image the yardsticks present into.
#pragma once

#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>

#include <cstdint>
#include <cstring>
#include <vector>

class HeadlessGame {
public:
    HeadlessGame(int width, int height)
    {
        if (!window.CreateEx(0, AfxRegisterWndClass(0), "Spiel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                             height, nullptr, nullptr))
            return;
        SetForegroundWindow(window.GetSafeHwnd());
        myWin = new int_MyWin(&window);
        myWin->enableImmediate(true);
        window.translator = myWin;
        display = new RDisplayDDraw();
        display->setAutosize(false);
        display->setBaseSize(MSPoint(width, height));
        display->setNoSleep(true);
        display->setWindow(myWin);
        dispatchAll();
        root = new RDisplayLayer(display);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame()
    {
        root = nullptr;
        display = nullptr;
        if (!myWin)
            return;
        window.translator = nullptr;
        window.DestroyWindow();
        dispatchAll();
    }

    explicit operator bool() const { return root != nullptr; }
    RDisplayDDraw& getDisplay() const { return *display; }
    RDisplayLayer& getRoot() const { return *root; }

    // The first frame, drawn whole.
    void drawAll()
    {
        display->setPendingRedraw(0);
        display->redraw();
    }

private:
    class GameWindow : public CWnd {
    public:
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
        {
            return translator != nullptr && translator->OnWndMsg(message, wParam, lParam, result);
        }
        int_MyWin* translator = nullptr;
    };

    static void dispatchAll()
    {
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    GameWindow window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RDisplayLayer> root;
};

// A screen image of 16-bit pixels, filled by copying rows of a frame.
class ScreenImage {
public:
    ScreenImage(int width, int height) : width(width), pixels(size_t(width) * size_t(height)) {}

    // Copies the rectangle (inside both) from the 16-bit frame.
    void present(const RBitmap& frame, const MSRect& r)
    {
        for (LONG y = r.y1; y < r.y2; ++y)
            std::memcpy(&pixels[size_t(y) * size_t(width) + size_t(r.x1)],
                        frame.getLineAdr(uint32_t(y), kChannelColor, 0) + 2 * r.x1, size_t(r.getW()) * 2);
    }
    const uint16_t* data() const { return pixels.data(); }

private:
    int width;
    std::vector<uint16_t> pixels;
};

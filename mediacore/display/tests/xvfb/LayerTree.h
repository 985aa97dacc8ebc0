// A small layer tree shown in a window on the DirectDraw display, the same
// under every back-end: a background, an opaque and a blended image sprite
// and a frame. The Xvfb test shows it on the SDL back-end and compares what
// the X server shows with a headless run of the same tree (the helper
// program layer_tree_frame). Runs on the main thread.
#pragma once

#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>

#include <appshell/int_MyWin.h>

#include <platform/CWnd.h>
#include <platform/VirtualScreen.h>

#include <cstdint>
#include <vector>

constexpr char kLayerTreeTitle[] = "Kulisse Baum";
constexpr int32_t kLayerTreeWidth = 200;
constexpr int32_t kLayerTreeHeight = 150;

class LayerTreeWindow {
public:
    LayerTreeWindow() = default;
    ~LayerTreeWindow();
    LayerTreeWindow(const LayerTreeWindow&) = delete;
    LayerTreeWindow& operator=(const LayerTreeWindow&) = delete;

    // Opens the window, joins the display to it and builds the tree; false
    // when the window could not be made.
    bool open();
    // Dispatches the window's messages and draws the whole frame until the
    // window's screen image is a 5-6-5 image of the tree's size (at most
    // `attempts` rounds of `pauseMs`); false when it never was.
    bool show(int attempts, int pauseMs);
    HWND hwnd() const { return window.GetSafeHwnd(); }

private:
    // Hands the window's messages to its int_MyWin.
    class Window : public CWnd {
    public:
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
        int_MyWin* translator = nullptr;
    };

    Window window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RDisplayLayer> root;
};

// The 5-6-5 pixels of a screen image, row by row without padding; empty
// unless the image is 5-6-5.
std::vector<uint16_t> screenPixels565(const platform::ScreenImage& image);

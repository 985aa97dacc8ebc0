// The headless back-end: windows exist only in the window table, so every
// call here has nothing to mirror. Input comes from platform/ScriptedInput.h.
#include "../WindowBackend.h"
#include "HeadlessScreen.h"

namespace platform::detail {

namespace {

class HeadlessBackend final : public WindowBackend {
public:
    const char* name() const override { return "headless"; }
    SIZE screenSize() const override { return headlessDesktopSize(); }
    void windowCreated(HWND, const RECT&, const std::string&, DWORD) override {}
    void windowDestroyed(HWND) override {}
    void windowShown(HWND, bool, bool) override {}
    void windowPlaced(HWND, const RECT&) override {}
    void windowTitled(HWND, const std::string&) override {}
    void windowRaised(HWND) override {}
    void cursorSet(HCURSOR) override {}
    void captureSet(HWND) override {}

    // Frames are recorded, display modes granted by the settable rules of
    // platform/VirtualScreen.h.
    void framePresented(HWND hWnd, const std::vector<RECT>& rects, bool flip) override
    {
        recordPresentation(hWnd, rects, flip);
    }
    HRESULT setDisplayMode(HWND, DWORD width, DWORD height, DWORD bits, DWORD refreshRate) override
    {
        return grantDisplayMode(width, height, bits, refreshRate);
    }
    int32_t screenBits() const override { return headlessDesktopBits(); }
};

} // namespace

std::unique_ptr<WindowBackend> makeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform::detail

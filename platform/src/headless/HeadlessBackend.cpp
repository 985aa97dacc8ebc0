// The headless back-end: windows exist only in the window table, so every
// call here has nothing to mirror. Input comes from platform/ScriptedInput.h.
// The clipboard is a store of every format, which a simulated foreign owner
// can take.
#include "../WindowBackend.h"
#include "HeadlessScreen.h"

#include <mutex>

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
    void framePresented(HWND hWnd, std::span<const RECT> rects, bool flip) override
    {
        recordPresentation(hWnd, rects, flip);
    }
    void framesPresented(HWND hWnd, std::span<const RECT> rects, bool flip) override
    {
        recordPresentations(hWnd, rects, flip);
    }
    HRESULT setDisplayMode(HWND, DWORD width, DWORD height, DWORD bits, DWORD refreshRate) override
    {
        return grantDisplayMode(width, height, bits, refreshRate);
    }
    int32_t screenBits() const override { return headlessDesktopBits(); }
    void clipboardOffer(const ClipboardFormats& formats) override
    {
        std::lock_guard<std::mutex> guard(m_clipboardMutex);
        m_clipboard = formats;
    }
    ClipboardFormats clipboardRead() override
    {
        std::lock_guard<std::mutex> guard(m_clipboardMutex);
        return m_clipboard;
    }
    bool clipboardTakeForeign(const ClipboardFormats& formats) override
    {
        clipboardOffer(formats);
        clipboardTakenByOther();
        return true;
    }

private:
    // Every format the engine or the simulated foreign owner put there.
    std::mutex m_clipboardMutex;
    ClipboardFormats m_clipboard;
};

} // namespace

std::unique_ptr<WindowBackend> makeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform::detail

// The headless back-end: windows exist only in the window table, so every
// call here has nothing to mirror. Input comes from platform/ScriptedInput.h.
#include "../WindowBackend.h"

namespace platform::detail {

namespace {

class HeadlessBackend final : public WindowBackend {
public:
    const char* name() const override { return "headless"; }
    SIZE screenSize() const override { return {1024, 768}; }
    void windowCreated(HWND, const RECT&, const std::string&, DWORD) override {}
    void windowDestroyed(HWND) override {}
    void windowShown(HWND, bool, bool) override {}
    void windowPlaced(HWND, const RECT&) override {}
    void windowTitled(HWND, const std::string&) override {}
    void windowRaised(HWND) override {}
    void cursorSet(HCURSOR) override {}
    void captureSet(HWND) override {}
};

} // namespace

std::unique_ptr<WindowBackend> makeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform::detail

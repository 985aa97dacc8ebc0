// The SDL back-end's clipboard on a real X server: text offered by the
// engine is read back through SDL (Windows-1252 at the engine's side, UTF-8
// at X's), and another X client taking the CLIPBOARD selection deletes the
// engine's data source on the thread that set it.
#include <platform/CWnd.h>
#include <platform/Cursor.h>
#include <platform/MessageQueue.h>
#include <platform/OleData.h>

#include "XvfbSupport.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

class WatchedSource : public COleDataSource {
public:
    explicit WatchedSource(bool* flag) : gone(flag) {}
    ~WatchedSource() override { *gone = true; }
    bool* gone;
};

HGLOBAL textBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string clipboardText()
{
    COleDataObject object;
    object.AttachClipboard();
    HGLOBAL block = object.GetGlobalData(CF_TEXT);
    if (!block)
        return "<none>";
    std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    GlobalFree(block);
    return text;
}

class SdlClipboard : public XvfbTest {};

TEST_F(SdlClipboard, TextRoundTripsAndAnotherOwnerEndsTheSource)
{
    // X needs a window of ours to own the selection.
    CWnd window;
    const LPCSTR className = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    ASSERT_TRUE(window.CreateEx(0, className, "Kulisse Zwischenablage", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                nullptr, nullptr));

    bool gone = false;
    const std::string text = "Gr\xfc\xdf" "e aus K\xf6ln";
    auto* source = new WatchedSource(&gone);
    source->CacheGlobalData(CF_TEXT, textBlock(text));
    source->DelayRenderData(49000);
    source->SetClipboard();
    EXPECT_EQ(clipboardText(), text);

    ASSERT_EQ(runProgram({KULISSE_X11_PROBE, "take-clipboard"}), 0);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!gone && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
    window.DestroyWindow();
}

} // namespace

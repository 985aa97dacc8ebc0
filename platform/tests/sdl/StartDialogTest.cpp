// The start dialog's picture on a real X server: a window the size of the
// picture plus the 4 pixels the start adds, showing the picture while the
// dialog initialises.
#include <platform/Dialog.h>

#include "XvfbSupport.h"

#include "tests/BmpFile.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// Sizes itself to its control plus 4 pixels, shows itself and looks at the
// screen before it ends, as the start does with its work.
class LookingDialog : public CDialog {
public:
    LookingDialog(UINT id, std::string title, std::function<void()> whileShown)
        : CDialog(id, nullptr), m_title(std::move(title)), m_whileShown(std::move(whileShown))
    {
    }

    BOOL OnInitDialog() override
    {
        if (CWnd* control = GetNextDlgTabItem(nullptr)) {
            RECT bounds{};
            control->GetWindowRect(&bounds);
            SetWindowPos(nullptr, 0, 0, bounds.right - bounds.left + 4, bounds.bottom - bounds.top + 4,
                         SWP_NOMOVE | SWP_NOZORDER);
        }
        SetWindowText(m_title.c_str());
        ShowWindow(SW_SHOW);
        UpdateWindow();
        m_whileShown();
        EndDialog(0);
        return TRUE;
    }

private:
    std::string m_title;
    std::function<void()> m_whileShown;
};

// The colour at (x, y) once the window shows `expected` there, else the last one read.
std::string waitForColour(const std::string& xWindow, int x, int y, const std::string& expected)
{
    std::string colour;
    for (int attempt = 0; attempt < 200 && colour != expected; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(kPatience / 2000);
        colour = pixelAt(xWindow, x, y);
    }
    return colour;
}

using StartDialog = XvfbTest;

TEST_F(StartDialog, PictureIsShownWhileTheDialogInitialises)
{
    std::ofstream(std::string(std::getenv("HOME")) + "/Start.bmp", std::ios::binary)
        << oneColourBmp(8, 4, 0xC0, 0x10, 0x30);
    platform::registerDialogResource(501, {60, 40, std::vector<uint32_t>(60 * 40, 0xFF20A040u), {}});
    platform::registerDialogResource(502, {0, 0, {}, "C:\\start.bmp"});
    struct Case {
        UINT id;
        const char* title;
        int width;
        int height;
        const char* colour;
    };
    for (const Case& c : {Case{501, "Startbild Pixel", 60, 40, "20A040"}, Case{502, "Startbild BMP", 8, 4, "C01030"}}) {
        SCOPED_TRACE(c.title);
        std::string geometry;
        std::string inside;
        std::string border;
        LookingDialog dialog(c.id, c.title, [&] {
            const std::string xWindow = findVisibleWindow(c.title);
            if (xWindow.empty())
                return;
            runProgram({"xdotool", "getwindowgeometry", "--shell", xWindow}, &geometry);
            inside = waitForColour(xWindow, c.width - 1, c.height - 1, c.colour);
            border = pixelAt(xWindow, c.width + 1, c.height + 1);
        });
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_NE(geometry.find("WIDTH=" + std::to_string(c.width + 4) + "\n"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("HEIGHT=" + std::to_string(c.height + 4) + "\n"), std::string::npos) << geometry;
        EXPECT_EQ(inside, c.colour);
        EXPECT_EQ(border, "000000");
    }
}

} // namespace

/*
 * Runs the application object through start-up, message loop, exit, profile storage and command
 * line. MainWindow logs the messages that reach it and TestApp logs idle counts and exit; the
 * tests then compare these logs with what Run, PumpMessage or runApplication had to cause.
 * Constructing a TestApp already makes it the one AfxGetApp returns, but its window exists only
 * once InitInstance has run. Scripted input stands for the user, sent from a second thread where
 * Run has to fall asleep in between.
 */
#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/MessageQueue.h>
#include <platform/Registry.h>
#include <platform/ScriptedInput.h>
#include <platform/WinApp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class MainWindow : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override
    {
        // Logged ahead of the early return below, so a message this handler consumes is in the log
        // too.
        seen.push_back(message);
        // TRUE keeps WM_CLOSE from the default handling, which would destroy the window. Run then
        // ends with code 3 while the window lives on.
        if (message == WM_CLOSE && quitOnClose) {
            PostQuitMessage(3);
            *result = 0;
            return TRUE;
        }
        // Copied while CreateEx is still running, which proves that the object has its handle by
        // then.
        if (message == WM_CREATE)
            createdWith = m_hWnd;
        if (message == WM_MOUSEMOVE)
            sawMove = true;
        (void)wParam;
        // FALSE hands the message on to the default handling, also WM_CLOSE once quitOnClose is
        // false.
        return FALSE;
    }

    // Atomic because the input thread polls it while the thread in Run sets it. The other fields
    // are used only by the thread that runs the test.
    std::atomic<bool> sawMove{false};
    bool quitOnClose = true;
    HWND createdWith = nullptr;
    std::vector<UINT> seen;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Testspiel") {}

    // The result is returned last, so even with initResult FALSE the window has been created and
    // made the main window.
    BOOL InitInstance() override
    {
        const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
        if (!window.CreateEx(0, className, "Fenster", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = &window;
        window.ShowWindow(SW_SHOW);
        return initResult;
    }

    // Asks for more idle time at counts 0 and 1 and declines at 2, so one full idle round logs 0,
    // 1, 2.
    BOOL OnIdle(LONG count) override
    {
        idleCounts.push_back(count);
        return count < 2;
    }

    // The exit code comes from the base class; the override only notes that the call took place.
    int ExitInstance() override
    {
        exited = true;
        return CWinApp::ExitInstance();
    }

    // As a member of the derived class the window is destroyed before the CWinApp base.
    MainWindow window;
    BOOL initResult = TRUE;
    bool exited = false;
    std::vector<LONG> idleCounts;
};

// Notes how ParseCommandLine classifies each argument, then calls the base class, which fills
// m_strFileName. A final "-Z" is noted as "Z flag last".
struct ParamRecorder : CCommandLineInfo {
    void ParseParam(LPCSTR param, BOOL flag, BOOL last) override
    {
        params.push_back({std::string(param) + (flag ? " flag" : "") + (last ? " last" : "")});
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    std::vector<std::string> params;
};

// Reads through the registry functions instead of the profile methods, so a test can check the
// real key path. The two failure texts tell a missing key from a value that is missing or not a
// string.
std::string readUserString(const char* key, const char* name)
{
    HKEY h = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<no key>";
    char data[64] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const LONG status = RegQueryValueEx(h, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(h);
    return status == ERROR_SUCCESS && type == REG_SZ ? std::string(data) : "<no value>";
}

} // namespace

TEST(WinApp, RunIdlesWhileTheQueueIsEmptyAndEndsOnQuitWithExitInstance)
{
    TestApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    ASSERT_TRUE(app.InitInstance());
    const HWND hWnd = app.window.GetSafeHwnd();
    // Run occupies the test's own thread until the quit, so the input has to come from another
    // one.
    std::thread user([&] {
        // Each step once the main thread sleeps in GetMessage.
        platform::waitForBlockedThreads(1);
        platform::inputMouseMove(hWnd, 5, 6);
        while (!app.window.sawMove)
            std::this_thread::yield();
        // sawMove is set inside the handler, before the idle round that follows the move. Without
        // this second wait the close could arrive during that round and cut the expected 0, 1, 2
        // short.
        platform::waitForBlockedThreads(1);
        platform::inputWindowCloseRequested(hWnd);
    });
    const int code = app.Run();
    user.join();
    EXPECT_EQ(code, 3);
    EXPECT_TRUE(app.exited);
    // Idle once at the start, again after the move and the paint-free close.
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
    const std::vector<UINT>& seen = app.window.seen;
    // Index of the first occurrence; a message that never came yields seen.size().
    const auto at = [&](UINT m) { return std::find(seen.begin(), seen.end(), m) - seen.begin(); };
    EXPECT_LT(at(WM_SETCURSOR), at(WM_MOUSEMOVE));
    EXPECT_LT(at(WM_MOUSEMOVE), at(WM_CLOSE));
    EXPECT_TRUE(IsWindow(hWnd));  // the handler kept the window
}

TEST(WinApp, PumpMessageLeavesKickIdleAndAnswersFalseOnQuit)
{
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    // Drops the messages of the creation, so that the counts below concern the posted ones.
    app.window.seen.clear();
    PostMessage(app.window.GetSafeHwnd(), WM_KICKIDLE, 0, 0);
    PostMessage(app.window.GetSafeHwnd(), WM_USER, 0, 0);
    // The quit is answered after the two messages posted before it, hence three calls of
    // PumpMessage.
    PostQuitMessage(9);
    EXPECT_TRUE(app.PumpMessage());
    // The message was taken from the queue, as m_msgCur shows, yet the count of 0 below proves it
    // was not dispatched.
    EXPECT_EQ(app.m_msgCur.message, WM_KICKIDLE);
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_FALSE(app.PumpMessage());
    // The code given to PostQuitMessage is returned here although Run was never called.
    EXPECT_EQ(app.ExitInstance(), 9);
    EXPECT_EQ(std::count(app.window.seen.begin(), app.window.seen.end(), WM_KICKIDLE), 0);
    EXPECT_EQ(std::count(app.window.seen.begin(), app.window.seen.end(), WM_USER), 1);
}

TEST(WinApp, RunApplicationEndsAtOnceWhenInitInstanceFails)
{
    TestApp app;
    app.initResult = FALSE;
    char program[] = "spiel";
    char* argv[] = {program, nullptr};
    // The application is not passed in: constructing it was enough for runApplication to find it.
    // A failed start skips the loop, so no idle call is logged, but ExitInstance still runs and
    // supplies the 0.
    EXPECT_EQ(platform::runApplication(1, argv), 0);
    EXPECT_TRUE(app.exited);
    EXPECT_TRUE(app.idleCounts.empty());
}

TEST(WinApp, DestroyingTheMainWindowEndsTheLoop)
{
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    app.window.quitOnClose = false;  // WM_CLOSE reaches DefWindowProc
    // Queued before Run starts, so the loop finds the close at once and no second thread is
    // needed.
    platform::inputWindowCloseRequested(app.window.GetSafeHwnd());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(WinApp, CreateExHandsTheWindowToItsObjectBeforeWmCreate)
{
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_NE(app.window.createdWith, nullptr);
    EXPECT_EQ(app.window.createdWith, app.window.GetSafeHwnd());
    EXPECT_EQ(CWnd::FromHandlePermanent(app.window.GetSafeHwnd()), &app.window);
    // The object receives messages from WM_NCCREATE on, which comes even before WM_CREATE.
    EXPECT_EQ(app.window.seen.front(), WM_NCCREATE);
}

TEST(WinApp, ProfileValuesLiveUnderTheRegistryKeyAndTheApplicationName)
{
    TestApp app;
    EXPECT_EQ(std::string(app.GetProfileString("FilePaths", "x_path", "none")), "none");
    EXPECT_FALSE(app.WriteProfileString("FilePaths", "x_path", "C:\\Maps\\"));  // no registry key yet

    // The name is a malloc'd string, so it is released with free and replaced by another one from
    // strdup. The backslash in the new name makes two key levels, as the path read back below
    // shows.
    std::free(const_cast<char*>(app.m_pszAppName));
    app.m_pszAppName = strdup("Spiel\\1.00.000");
    app.SetRegistryKey("Firma");
    ASSERT_TRUE(app.WriteProfileString("FilePaths", "x_path", "C:\\Maps\\"));
    ASSERT_TRUE(app.WriteProfileInt("FilePaths", "x_filter", -3));
    ASSERT_TRUE(app.WriteProfileInt("", "Level", 12));
    EXPECT_EQ(std::string(app.GetProfileString("FilePaths", "x_path")), "C:\\Maps\\");
    // GetProfileInt answers unsigned, so the cast is needed to get -3 back.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("FilePaths", "x_filter", 0)), -3);
    EXPECT_EQ(app.GetProfileInt("", "Level", 0), 12u);
    EXPECT_EQ(readUserString("Software\\Firma\\Spiel\\1.00.000\\FilePaths", "x_path"), "C:\\Maps\\");

    // Types are kept: a string is no number and a number no string.
    EXPECT_EQ(app.GetProfileInt("FilePaths", "x_path", 5), 5u);
    EXPECT_EQ(std::string(app.GetProfileString("", "Level", "d")), "d");
    EXPECT_EQ(app.GetProfileInt("Missing", "Level", 8), 8u);
    // A null value deletes the entry, after which the default is returned again.
    ASSERT_TRUE(app.WriteProfileString("FilePaths", "x_path", nullptr));
    EXPECT_EQ(std::string(app.GetProfileString("FilePaths", "x_path", "gone")), "gone");
}

TEST(WinApp, CommandLineFlagsNeedADashAndTheFirstOtherArgumentIsTheFileInWindowsForm)
{
    TestApp app;
    // HOME has to be set, as a std::string cannot be built from null. The directory appears as
    // drive C:, so its file Karten/Raum 1.dat is reported as C:\Karten\Raum 1.dat.
    const std::string home = std::getenv("HOME");
    std::string file = home + "/Karten/Raum 1.dat";
    std::vector<std::string> arguments = {"spiel", "-x", "/nicht", file, "zweite", "-Z"};
    std::vector<char*> argv;
    // By reference, because argv points into these very strings; arguments must stay unchanged
    // while argv is in use.
    for (std::string& a : arguments)
        argv.push_back(a.data());
    platform::setCommandLine(static_cast<int>(argv.size()), argv.data());
    ParamRecorder info;
    app.ParseCommandLine(info);
    // "/nicht" lies under no drive and stays as it is.
    EXPECT_EQ(info.params, (std::vector<std::string>{"x flag", "/nicht", "C:\\Karten\\Raum 1.dat", "zweite",
                                                      "Z flag last"}));
    // The first argument that is no flag wins; the two later ones do not replace it.
    EXPECT_EQ(std::string(info.m_strFileName), "/nicht");
}

// The application object: names, registry, start, single instance and
// hand-over, cursors, the pump and the end.
#include "MyAppTestSupport.h"

#include <appshell/MySplashDialog.h>

#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/Dialog.h>
#include <platform/Handle.h>
#include <platform/ScriptedInput.h>
#include <platform/SingleInstance.h>
#include <platform/WinApp.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mywintest;

namespace {

using Lines = std::vector<std::string>;

// Registry text gives dword values in hex: 2a reads back as 42 and 10 as 16. "Blob" has the four
// bytes of a little-endian 1 under a binary type, so a reader that ignored the type would return 1
// for it.
constexpr char kHklm[] =
    "[Software\\Testfirma\\Spiel\\1.00.000]\n"
    "\"Level\"=dword:2a\n"
    "\"Name\"=\"Hafen\"\n"
    "\"Blob\"=hex:01,00,00,00\n"
    "[Software\\Testfirma\\Spiel\\1.00.000\\Grafik]\n"
    "\"Tiefe\"=dword:10\n"
    "\"Text\"=\"abc\"\n";

// Takes the strings by value because argv needs writable char pointers; the pointers lead into
// this copy and end with the call.
void setArguments(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    platform::setCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Members are built before SetUp and destroyed after TearDown, in reverse order. The registry is
// declared before the application, so the private hives are in place for the application's whole
// life.
class MyAppTest : public ::testing::Test {
protected:
    void SetUp() override { setArguments({"spiel"}); }
    void TearDown() override
    {
        // The next test's application is constructed before its SetUp runs, so arguments left here
        // would already be set at that point.
        setArguments({"spiel"});
        MSG msg;
        // Drops what is left in the thread's queue without dispatching it; a stray WM_QUIT would
        // otherwise end the next test's pump.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }

    HWND mainHwnd() { return app->window ? app->window->GetSafeHwnd() : nullptr; }

    ScopedRegistry registry{kHklm};
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();
};

// TestApp supplies only "Testfirma" and "Spiel"; the version, the "Default" suffix and the
// separators are added by MyApp.
TEST_F(MyAppTest, NamesAreJoinedFromTheHostsParts)
{
    EXPECT_STREQ(app->getProgramCode().getStr(), kProgramCode);
    EXPECT_STREQ(app->getRegKey().getStr(), "Software\\Testfirma\\Spiel\\1.00.000");
    EXPECT_STREQ(app->getTitle().getStr(), "Spiel");
    EXPECT_EQ(MyApp::getApp(), app.get());
    EXPECT_EQ(app->getCID(), 3);
    // Registering the class again is no failure.
    EXPECT_STREQ(app->registerTestClass().getStr(), kProgramCode);
    EXPECT_STREQ(app->registerTestClass().getStr(), kProgramCode);
}

TEST_F(MyAppTest, GlobalValuesAreReadOnlyInTheirExactType)
{
    struct IntCase {
        const char* path;
        int32_t expected;
    };
    // Level and Tiefe are dwords and are found. The others must give the default -1: a binary
    // value, a string, a missing value, a missing key, and Grafik\Level, which exists only in the
    // parent key and must not be found from the subkey.
    const IntCase kInts[] = {{"Level", 42}, {"Grafik\\Tiefe", 16}, {"Blob", -1}, {"Name", -1},
                             {"Fehlt", -1}, {"Fehlt\\Level", -1}, {"Grafik\\Level", -1}};
    for (const IntCase& c : kInts)
        EXPECT_EQ(app->readRegGlobalInt(c.path, -1), c.expected) << c.path;

    EXPECT_STREQ(app->readRegGlobalString("Name", "x").getStr(), "Hafen");
    EXPECT_STREQ(app->readRegGlobalString("Grafik\\Text", "x").getStr(), "abc");
    // A dword or binary value is not turned into text; the caller's default comes back.
    EXPECT_STREQ(app->readRegGlobalString("Level", "x").getStr(), "x");
    EXPECT_STREQ(app->readRegGlobalString("Blob", "x").getStr(), "x");
}

TEST_F(MyAppTest, UserValuesLieInTheVersionsProfileKey)
{
    ASSERT_TRUE(app->splashInit());
    // The machine hive holds Level 42, yet the user read gives the default 7: the two hives are
    // not mixed.
    EXPECT_EQ(app->readRegUserInt("Level", 7), 7);
    app->writeRegUserInt("Level", 3);
    // The part before the backslash becomes a subkey, the rest the value's name; the raw open of
    // ...\Optionen below proves it.
    app->writeRegUserString("Optionen\\Sprache", "de");
    EXPECT_EQ(app->readRegUserInt("Level", 7), 3);
    EXPECT_STREQ(app->readRegUserString("Optionen\\Sprache", "en").getStr(), "de");
    EXPECT_STREQ(app->readRegUserString("Optionen\\Fehlt", "en").getStr(), "en");

    // Reads past the application through the plain registry calls, so a wrong key used alike for
    // writing and reading would still show.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Testfirma\\Spiel\\1.00.000", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    DWORD value = 0;
    // In and out parameter: it must hold the buffer's size on entry.
    DWORD size = sizeof(value);
    EXPECT_EQ(RegQueryValueEx(key, "Level", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Testfirma\\Spiel\\1.00.000\\Optionen", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// splashInit stops after the window is created; the "start" hook is logged only by a full
// InitInstance.
TEST_F(MyAppTest, StartShowsAndCentresTheMainWindow)
{
    ASSERT_TRUE(app->splashInit());
    EXPECT_EQ(app->hooks, (Lines{"init", "create"}));
    ASSERT_TRUE(app->mainWindow);
    EXPECT_EQ(app->m_pMainWnd, app->window.get());
    EXPECT_STREQ(app->m_pszAppName, "Spiel\\1.00.000");
    EXPECT_TRUE(IsWindowVisible(mainHwnd()));

    RECT screen{};
    RECT window{};
    CWnd::GetDesktopWindow()->GetWindowRect(&screen);
    app->window->GetWindowRect(&window);
    // left + right is twice the middle, so comparing sums avoids halving an odd number. On a
    // screen 1024 wide the window of 640 would lie from 192 to 832, and both sums are 1024.
    EXPECT_EQ(window.left + window.right, screen.left + screen.right);
    EXPECT_EQ(window.top + window.bottom, screen.top + screen.bottom);
}

TEST_F(MyAppTest, HiddenStartAndFailedStarts)
{
    app->showWindow = false;
    ASSERT_TRUE(app->splashInit());
    EXPECT_FALSE(IsWindowVisible(mainHwnd()));

    // One application at a time: the first leaves before the next comes.
    app.reset();
    app = std::make_unique<TestApp>();
    TestApp* failing = app.get();
    failing->initResult = false;
    EXPECT_FALSE(failing->InitInstance());
    EXPECT_EQ(failing->hooks, Lines{"init"});
    // The test calls this itself, since no run loop is there to do it. The exit hook must run even
    // though the start failed and no window was created.
    failing->ExitInstance();
    EXPECT_EQ(failing->hooks, (Lines{"init", "exit"}));

    // The same object starts again, now failing one step later: initApplication succeeds and
    // createMainWindow returns null.
    failing->hooks.clear();
    failing->initResult = true;
    failing->createWindow = false;
    EXPECT_FALSE(failing->splashInit());
    EXPECT_EQ(failing->hooks, (Lines{"init", "create"}));
}

// The capture belongs to the set of held buttons, not to the one that took it: releasing the left
// while the right is down keeps it, and only the last release gives it up.
TEST_F(MyAppTest, ButtonsHeldKeepTheCapture)
{
    ASSERT_TRUE(app->splashInit());
    // The input is only queued, so it has to be pumped before the capture can be checked.
    auto button = [&](platform::MouseButton which, bool down) {
        platform::inputMouseButton(mainHwnd(), which, down, 10, 10);
        pumpMessages();
    };
    button(platform::MouseButton::Left, true);
    EXPECT_EQ(GetCapture(), mainHwnd());
    button(platform::MouseButton::Right, true);
    button(platform::MouseButton::Left, false);
    EXPECT_EQ(GetCapture(), mainHwnd());
    button(platform::MouseButton::Right, false);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Requests are counted: two on and one off leave one open, so the wait cursor stays; the second
// off brings the arrow back.
TEST_F(MyAppTest, WaitCursorRequestsNest)
{
    ASSERT_TRUE(app->splashInit());
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);  // the class cursor
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);

    app->waitCursor(true);
    app->waitCursor(true);
    app->waitCursor(false);
    EXPECT_EQ(GetCursor(), wait);
    app->waitCursor(false);
    EXPECT_EQ(GetCursor(), arrow);

    app->setCursor(hand);
    EXPECT_EQ(GetCursor(), hand);
    app->waitCursor(true);
    app->setCursor(arrow);  // kept for later, the wait cursor stays
    EXPECT_EQ(GetCursor(), wait);
    // The last cursor set during the wait is the one shown afterwards, so the hand wins over the
    // arrow kept just before.
    app->setCursor(hand);
    app->waitCursor(false);
    EXPECT_EQ(GetCursor(), hand);

    // Over the client area the application sets the cursor itself.
    SetCursor(nullptr);
    EXPECT_EQ(SendMessage(mainHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(mainHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), hand);
    // Null gives up the application's own cursor; the next WM_SETCURSOR falls back to the arrow of
    // the window class.
    app->setCursor(nullptr);
    SetCursor(nullptr);
    SendMessage(mainHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(mainHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(MyAppTest, CloseQuitsWithoutDestroyingTheWindow)
{
    ASSERT_TRUE(app->InitInstance());
    app->exitCode = 3;
    platform::inputWindowCloseRequested(mainHwnd());
    // This one call handles the close request: the quit hook runs and the application lets go of
    // its main window, while the HostWindow in TestApp keeps the real window alive.
    ASSERT_TRUE(app->PumpMessage());
    EXPECT_EQ(app->hooks, (Lines{"init", "create", "start", "quit"}));
    EXPECT_FALSE(app->mainWindow);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(IsWindow(mainHwnd()));
    // The quit message was queued behind the close, so it takes a second call to see it.
    EXPECT_FALSE(app->PumpMessage());  // WM_QUIT
    EXPECT_EQ(app->ExitInstance(), 3);
    EXPECT_EQ(app->hooks.back(), "exit");
}

TEST_F(MyAppTest, PumpLeavesTheMainWindowsKeysUntranslated)
{
    ASSERT_TRUE(app->splashInit());
    // With translation on in general, a missing WM_CHAR at the main window can only come from the
    // pump's exception for that window.
    app->translateMessages = true;
    HostWindow other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Andere", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));

    // The pump takes the idle kick itself: the display state becomes 0 and the window does not see
    // the message.
    PostMessage(mainHwnd(), WM_KICKIDLE, 0, 0);
    EXPECT_TRUE(app->PumpMessage());
    EXPECT_EQ(app->getDisplayState(), 0);
    EXPECT_EQ(std::count(app->window->seen.begin(), app->window->seen.end(), WM_KICKIDLE), 0);

    auto typeA = [&](HWND target) {
        platform::inputKey(target, 0x1E, true);
        platform::inputKey(target, 0x1E, false);
        MSG msg;
        // Peeking first keeps PumpMessage from waiting on an empty queue, and the loop also picks
        // up a WM_CHAR that translation adds behind the key message.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app->PumpMessage();
    };
    typeA(mainHwnd());
    EXPECT_EQ(app->getDisplayState(), -1);
    EXPECT_EQ(std::count(app->window->seen.begin(), app->window->seen.end(), WM_CHAR), 0);
    // The other window gets one WM_CHAR for the press and none for the release.
    typeA(other.GetSafeHwnd());
    EXPECT_EQ(std::count(other.seen.begin(), other.seen.end(), WM_CHAR), 1);
}

// Plays both instances in one process: the members here stand for the running one, the inherited
// application for the newcomer.
class SingleInstanceTest : public MyAppTest {
protected:
    // The instance already running: a window of the program code's class
    // whose translator logs what it receives, and the mutex it holds.
    void startFirstInstance()
    {
        // The class has to exist before a window can be created from its name.
        ASSERT_STREQ(app->registerTestClass().getStr(), kProgramCode);
        ASSERT_TRUE(first.CreateEx(0, kProgramCode, "Erste", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        firstWin = new int_MyWin(&first);
        first.translator = firstWin;
        firstLog.attach(firstWin->producer);
        firstMutex = CreateMutex(nullptr, TRUE, kProgramCode);
    }
    void TearDown() override
    {
        // A named mutex lives until its last handle is closed; left open, it would make later
        // tests believe an instance is running.
        if (firstMutex)
            CloseHandle(firstMutex);
        // firstWin is declared after first and so destroyed before it; the plain pointer in the
        // window must not outlive it.
        first.translator = nullptr;
        MyAppTest::TearDown();
    }

    HostWindow first;
    PRBasic<int_MyWin> firstWin;
    EventLog firstLog;
    HANDLE firstMutex = nullptr;
};

// The hand-over comes before initApplication, so the second instance logs no hooks. It also
// restores the minimised first window and brings it to the front.
TEST_F(SingleInstanceTest, SecondInstanceHandsItsFileToTheFirst)
{
    startFirstInstance();
    first.ShowWindow(SW_MINIMIZE);
    setArguments({"spiel", "C:\\level.dat"});
    EXPECT_FALSE(app->InitInstance());
    EXPECT_TRUE(app->hooks.empty());
    EXPECT_FALSE(first.IsIconic());
    EXPECT_EQ(GetForegroundWindow(), first.GetSafeHwnd());
    char expected[64];
    // The line is in the format of describe, which shows a NUL as "|": the path is sent with its
    // terminator. The tag's number is assigned at run time and has to be asked for.
    std::snprintf(expected, sizeof(expected), "6000009 copydata tag %x \"C:\\level.dat|\"", RegisterWindowMessage("WM_ZnCOMMAND"));
    Lines handOvers;
    // The window's other events are logged too; only lines that begin with the copy-data id count.
    for (const std::string& line : firstLog.take())
        if (line.rfind("6000009", 0) == 0)
            handOvers.push_back(line);
    EXPECT_EQ(handOvers, Lines{expected});
}

// Only the mutex marks the first instance here, no window of its class exists, so the outcome
// rests on mode, mutex and file.
TEST_F(SingleInstanceTest, InstanceModesDecideWhoStarts)
{
    struct Case {
        int32_t mode;
        bool firstRuns;
        bool withFile;
        bool starts;
    };
    // With a first instance running, mode 0 refuses, mode 1 starts only with a file and mode 2
    // starts regardless. With none running, mode 0 starts as well.
    const Case kCases[] = {
        {0, true, false, false}, {1, true, false, false}, {1, true, true, true},
        {2, true, false, true},  {0, false, true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " first " << c.firstRuns << " file " << c.withFile);
        // Assigning make_unique directly would construct the new application while the old one
        // still lives.
        app.reset();
        app = std::make_unique<TestApp>();
        app->instanceMode = c.mode;
        // The first four cases share one handle; the fifth closes it so that the name is free
        // again.
        if (c.firstRuns && !firstMutex)
            firstMutex = CreateMutex(nullptr, TRUE, kProgramCode);
        if (!c.firstRuns && firstMutex) {
            CloseHandle(firstMutex);
            firstMutex = nullptr;
        }
        setArguments(c.withFile ? std::vector<std::string>{"spiel", "C:\\level.dat"} : std::vector<std::string>{"spiel"});
        EXPECT_EQ(app->InitInstance() != FALSE, c.starts);
        EXPECT_EQ(!app->hooks.empty(), c.starts);
        // A started instance with a file gets it on its own window.
        Lines events;
        for (const std::string& line : app->log.take())
            if (line.rfind("6000009", 0) == 0)
                events.push_back(line);
        // Only the third and fifth cases both start and have a file. The log is attached in
        // createMainWindow, so the file has to be delivered after that.
        EXPECT_EQ(events.size(), c.starts && c.withFile ? 1u : 0u);
    }
}

TEST_F(SingleInstanceTest, ModeOneWithAFileTakesNoMutex)
{
    app->instanceMode = 1;
    setArguments({"spiel", "C:\\level.dat"});
    ASSERT_TRUE(app->InitInstance());
    // CreateMutex succeeds even for an existing name and then reports ERROR_ALREADY_EXISTS, so the
    // last error, read at once, tells whether the application held the name.
    HANDLE probe = CreateMutex(nullptr, TRUE, kProgramCode);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(probe);
}

TEST_F(MyAppTest, StartDialogIsShownWhileTheStartRuns)
{
    platform::registerDialogResource(4711, platform::DialogResource{100, 50, {}, {}});
    app->dialogId = 4711;
    bool seen = false;
    // The dialog is gone when InitInstance returns, so it is examined from inside the init hook.
    app->onInit = [&] {
        // The main window is titled "Spiel" too; the class name tells the dialog apart from it.
        HWND dialog = FindWindow(AfxRegisterWndClass(0), "Spiel");
        // A failed ASSERT leaves only this lambda; seen then stays false and the check after the
        // start fails as well.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(IsWindowVisible(dialog));
        RECT bounds{};
        GetWindowRect(dialog, &bounds);
        // The window is 4 larger each way than the resource's 100 by 50.
        EXPECT_EQ(bounds.right - bounds.left, 104);
        EXPECT_EQ(bounds.bottom - bounds.top, 54);
        seen = true;
    };
    EXPECT_TRUE(app->InitInstance());
    EXPECT_TRUE(seen);
    EXPECT_EQ(app->hooks, (Lines{"init", "create", "start"}));
    EXPECT_EQ(FindWindow(AfxRegisterWndClass(0), "Spiel"), nullptr);
}

TEST_F(MyAppTest, MissingStartDialogFailsTheStart)
{
    // No resource is registered under this number, and the start must fail before the first hook.
    app->dialogId = 4712;
    EXPECT_FALSE(app->InitInstance());
    EXPECT_TRUE(app->hooks.empty());
}

} // namespace

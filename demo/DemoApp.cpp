/*
 * Runs the demo from its options to its shutdown. initApplication() mounts the drives and checks
 * the system, createMainWindow() opens the window, startApplication() builds display, behaviours
 * and scene, and OnIdle() then drives the frames. With a frame count a manual clock moves by a
 * fixed step per frame, so scripted input, saved pictures and the checksum belong to frame
 * numbers; otherwise frames follow the real clock. The members frame, lastFrame, holding and ended
 * decide whether an idle call steps, waits or does nothing.
 */
#include "DemoApp.h"

#include "DemoFiles.h"
#include "FrameOutput.h"

#include <mediacore/SystemCheck.h>

#include <vaultfs/FileManager.h>

#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/Drives.h>
#include <platform/MessageQueue.h>
#include <platform/ScriptedInput.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>
#include <platform/WinApp.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
constexpr int32_t kDirectXMajor = 7;
constexpr int32_t kColourBits = 16;
// At 40 ms a frame, 300 frames are 12 seconds on the manual clock.
constexpr int32_t kHeadlessFrames = 300;
constexpr DWORD kFrameMs = 40;
// The manual clock's start, so that every run sees the same ticks.
constexpr DWORD kClockStart = 1000;
constexpr DWORD kRealFrameMs = 20;
constexpr char kOutDrive = 'E';

// The flags of the command line, without their leading dashes.
class OptionReader : public CCommandLineInfo {
public:
    explicit OptionReader(DemoOptions& target) : options(target) {}
    // A flag comes without its first dash, so "--name" arrives as "-name" and loses the second one
    // here. A bad parameter is only noted, so the later ones are still parsed and reported;
    // readOptions() then refuses the start.
    void ParseParam(LPCSTR param, BOOL flag, BOOL) override
    {
        std::string text = param;
        if (flag && !text.empty() && text[0] == '-')
            text.erase(0, 1);
        if (!flag || !options.parse(text)) {
            std::fprintf(stderr, "kulisse-demo: not an option or a bad value: %s%s\n", flag ? "-" : "", param);
            bad = true;
        }
    }
    bool bad = false;

private:
    DemoOptions& options;
};

// share/kulisse/demo beside the program's bin folder.
std::string defaultDataFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // Folds the parent steps in the text alone: /opt/bin with ../share would become /opt/share.
    return (program.parent_path() / KULISSE_DEMO_DATA_FROM_BIN).lexically_normal().string();
}

DemoApp demoApp;

} // namespace

// While translator is null, as after quitApplication(), messages count as not handled.
BOOL DemoApp::Window::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return translator != nullptr && translator->OnWndMsg(message, wParam, lParam, result);
}

DemoApp::DemoApp()
{
    // Test runs start several demos at once.
    instanceMode = 2;
}

DemoApp::~DemoApp()
{
    tearDown();
}

bool DemoApp::readOptions()
{
    OptionReader reader(options);
    ParseCommandLine(reader);
    if (reader.bad)
        return false;
    if (options.data.empty())
        options.data = defaultDataFolder();
    return true;
}

bool DemoApp::initApplication()
{
    // Stays 1 until every check has passed, so each early return ends with a failure code.
    exitCode = 1;
    if (!readOptions())
        return false;
    headless = platform::headlessBackend();
    // A headless run without a count gets 300 frames. From here on a count above 0 selects the
    // manual clock, with or without a screen.
    if (headless && options.frames == 0)
        options.frames = kHeadlessFrames;
    manualClock = options.frames > 0;
    lastFrame = options.frames;
    if (manualClock)
        platform::enableManualClock(kClockStart);
    if (!platform::addDrive(kDemoDrive, options.data, DRIVE_CDROM)) {
        std::fprintf(stderr, "kulisse-demo: no data folder %s\n", options.data.c_str());
        return false;
    }
    // An empty folder name skips both checks, and the drive is only added once the folder is known
    // to exist.
    if (!options.out.empty() &&
        (!std::filesystem::is_directory(options.out) || !platform::addDrive(kOutDrive, options.out, DRIVE_FIXED))) {
        std::fprintf(stderr, "kulisse-demo: no folder %s\n", options.out.c_str());
        return false;
    }
    const std::string medium = std::string(1, kDemoDrive) + ":\\";
    globalFileManagement = new FileManager("C:\\", medium.c_str(), medium.c_str(), nullptr);
    // The display needs DirectX 7 (the IDirectDraw7 interfaces), a screen
    // of the frame's size in at least 16 bits, and a sound device; the demo
    // is not installed through the registry, so its values and folders are
    // not checked. A failure has shown its box and ends the start.
    if (!checkSystem(true, getTitle(), getRegKey(), "", kDirectXMajor, 0, MSPoint(kFrameWidth, kFrameHeight),
                     kColourBits, true, false, false)) {
        std::fprintf(stderr, "kulisse-demo: the system check failed\n");
        return false;
    }
    exitCode = 0;
    return true;
}

int_MyWin* DemoApp::createMainWindow()
{
    const MString windowClass = registerWndClass(0, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    window = std::make_unique<Window>();
    if (windowClass.strLen() == 0 ||
        !window->CreateEx(0, windowClass.getStr(), getTitle().getStr(), WS_OVERLAPPEDWINDOW, 0, 0, kFrameWidth,
                          kFrameHeight, nullptr, nullptr))
        return nullptr;
    // Set after CreateEx(), so messages sent during creation do not reach the engine's window yet.
    auto* translator = new int_MyWin(window.get());
    window->translator = translator;
    return translator;
}

void DemoApp::startApplication()
{
    display = new RDisplayDDraw();
    display->setAutosize(false);
    display->setBaseSize(MSPoint(kFrameWidth, kFrameHeight));
    display->setWindow(mainWindow);
    root = new RDisplayLayer(display);
    link = new BehaviourDisplayLink;
    // The link joins the root layer, the display and the main window; tearDown() unhooks them in
    // the opposite order.
    link->setBehaviourObject(&root->getProducer(), root);
    link->setBehaviourObject2(&display->producer, display);
    link->setBehaviourObject3(&mainWindow->producer, mainWindow);
    idle = new BehaviourDisplayIdle;
    idle->setBehaviourObject(&display->producer, display);
    // fail() only asks for the end, so what was built so far stays until tearDown().
    if (!scene.build(root, display)) {
        fail("the demo's pictures are missing");
        return;
    }
    // The cursor sprite shows the mouse in every frame.
    ShowCursor(FALSE);
    // The starting point for the first wait in OnIdle().
    lastStep = GetTickCount();
}

// Only posts the close message and returns, so the caller must leave its own work afterwards.
// Setting ended keeps OnIdle() from drawing until the message arrives.
void DemoApp::fail(const char* what)
{
    std::fprintf(stderr, "kulisse-demo: %s\n", what);
    exitCode = 1;
    ended = true;
    PostMessage(window->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

// TRUE asks the message loop for another idle call, FALSE lets it wait for the next message. The
// test of idle covers calls after tearDown().
BOOL DemoApp::OnIdle(LONG)
{
    if (ended || !idle)
        return FALSE;
    if (!manualClock) {
        // The real clock: a frame every 20 ms at most.
        const DWORD spent = GetTickCount() - lastStep;
        if (spent < kRealFrameMs)
            Sleep(kRealFrameMs - spent);
        // Read after the sleep, so a late frame is not made up for: 12 ms spent means 8 ms of
        // sleep, and the next 20 ms count from here.
        lastStep = GetTickCount();
        idle->idle();
        return TRUE;
    }
    if (frame < lastFrame) {
        stepFrame();
        return TRUE;
    }
    holdOrEnd();
    return FALSE;
}

void DemoApp::stepFrame()
{
    HWND hWnd = window->GetSafeHwnd();
    // A frame with scripted input takes two calls: the first queues the input and returns, the
    // second finds inputFed set and steps. Script frames count from 1, so input for frame 1 is
    // queued while frame is 0. Without matching input the first call steps at once.
    if (!inputFed) {
        inputFed = true;
        bool fed = false;
        for (const ScriptedMouse& mouse : options.mouse) {
            if (mouse.frame != frame + 1)
                continue;
            platform::inputMouseMove(hWnd, mouse.x, mouse.y);
            if (mouse.click) {
                platform::inputMouseButton(hWnd, platform::MouseButton::Left, true, mouse.x, mouse.y);
                platform::inputMouseButton(hWnd, platform::MouseButton::Left, false, mouse.x, mouse.y);
            }
            fed = true;
        }
        // The message loop dispatches the input before the step.
        if (fed)
            return;
    }
    inputFed = false;
    // Moved before the step, so the frame about to be drawn already sees its own time.
    platform::advanceClock(kFrameMs);
    idle->idle();
    ++frame;
    frameDone(frame == lastFrame);
}

// Reads the screen back only for a frame to be saved or the last one. A failed read or write
// returns before the checksum is printed.
void DemoApp::frameDone(bool last)
{
    if (!options.saves(frame, lastFrame) && !last)
        return;
    platform::ScreenImage image;
    if (!platform::readScreenImage(window->GetSafeHwnd(), image)) {
        fail("the window has no screen image");
        return;
    }
    if (options.saves(frame, lastFrame)) {
        char name[32];
        // Frame 12 becomes E:\frame-0012.bmp; numbers beyond four digits are written in full and
        // still fit the buffer.
        std::snprintf(name, sizeof name, "%c:\\frame-%04d.bmp", kOutDrive, static_cast<int>(frame));
        if (!writeFrameBmp(image, name)) {
            fail("a frame could not be written");
            return;
        }
    }
    if (last) {
        std::printf("frame %d checksum %08x\n", static_cast<int>(frame), frameChecksum(image));
        std::fflush(stdout);
    }
}

// Headless the run ends; on the SDL back-end it holds until the first click
// and then for good.
void DemoApp::holdOrEnd()
{
    if (headless) {
        ended = true;
        PostMessage(window->GetSafeHwnd(), WM_CLOSE, 0, 0);
        return;
    }
    // Idle calls come again after later messages, so the flag keeps the line from being printed
    // each time.
    if (!holding) {
        holding = true;
        std::printf("holding after frame %d\n", static_cast<int>(frame));
        // Output to a pipe is buffered, and a holding run does not end, so a reader would
        // otherwise wait for this line.
        std::fflush(stdout);
    }
}

// The first click (its release) on the SDL back-end runs the further frames.
// It is seen in the queue: the window's events reach the engine only in the
// next idle step.
BOOL DemoApp::PreTranslateMessage(MSG* msg)
{
    // Counts only while holding and only once. With lastFrame 100 and afterClick 50 the run goes
    // on to 150 and then holds again, with clicked still set. The message itself is passed on as
    // usual.
    if (msg->message == WM_LBUTTONUP && msg->hwnd == window->GetSafeHwnd() && holding && !clicked) {
        clicked = true;
        holding = false;
        lastFrame += options.afterClick;
    }
    return MyApp::PreTranslateMessage(msg);
}

// Called from quitApplication(), exitApplication() and the destructor, so it must bear repeats:
// idle and link are tested first and null afterwards. The scene goes first because it was built on
// root and display, and the behaviours are unhooked while those objects still exist.
void DemoApp::tearDown()
{
    scene.clear();
    if (idle)
        idle->setBehaviourObject(nullptr, nullptr);
    if (link) {
        link->setBehaviourObject3(nullptr, nullptr);
        link->setBehaviourObject2(nullptr, nullptr);
        link->setBehaviourObject(nullptr, nullptr);
    }
    idle = nullptr;
    link = nullptr;
    root = nullptr;
    display = nullptr;
}

// Cuts the window off from the engine but leaves it standing; exitApplication() destroys it.
void DemoApp::quitApplication()
{
    tearDown();
    if (window)
        window->translator = nullptr;
}

void DemoApp::exitApplication()
{
    tearDown();
    PRBasic<int_MyWin>::release(mainWindow);
    if (window) {
        // DestroyWindow() sends messages to the window, and these must not go to the engine's
        // window released just above.
        window->translator = nullptr;
        window->DestroyWindow();
        window.reset();
    }
    ShowCursor(TRUE);
    // Dropped only after the scene and display are gone.
    globalFileManagement = nullptr;
    if (manualClock)
        platform::disableManualClock();
}

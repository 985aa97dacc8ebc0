// The demo's application: MyApp with the data folder as drive D:, the file
// manager, the system check, the main window, the DirectDraw display with its root display
// layer, display link and idle step, and the scene. On the real clock it
// runs until the window is closed; with a frame count (always on the
// headless back-end) it runs that many idle steps on the manual clock,
// feeding scripted mouse input before the frames it names and writing the
// frames asked for, then ends (headless) or holds until the first click
// and runs a set number of further frames (SDL). Everything runs on the
// main thread.
#pragma once

#include "DemoOptions.h"
#include "DemoScene.h"

#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/BehaviourDisplayLink.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>

#include <appshell/MyApp.h>

#include <platform/CWnd.h>

#include <memory>

class DemoApp : public MyApp {
public:
    DemoApp();
    ~DemoApp() override;

    bool initApplication() override;
    void startApplication() override;
    void quitApplication() override;
    void exitApplication() override;
    int_MyWin* createMainWindow() override;
    MString getCompanyName() override { return "Kulisse"; }
    MString getApplicationName() override { return "Demo"; }
    MString getTitle() override { return "Kulisse Demo"; }
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // Hands the window's messages to its int_MyWin.
    class Window : public CWnd {
    public:
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
        int_MyWin* translator = nullptr;
    };

    bool readOptions();
    // One idle step on the manual clock, after the scripted input due
    // before it: the first call feeds that input and returns, so the message
    // loop dispatches it first.
    void stepFrame();
    // Writes the frame when asked and, for the last one, prints its checksum.
    void frameDone(bool last);
    void holdOrEnd();
    void fail(const char* what);
    void tearDown();

    DemoOptions options;
    bool headless = false;
    bool manualClock = false;
    std::unique_ptr<Window> window;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RDisplayLayer> root;
    PRBasic<BehaviourDisplayLink> link;
    PRBasic<BehaviourDisplayIdle> idle;
    DemoScene scene;
    int32_t frame = 0;          // idle steps done on the manual clock
    int32_t lastFrame = 0;      // the step to run up to
    bool inputFed = false;      // the scripted input before frame + 1 was fed
    bool holding = false;
    bool clicked = false;       // the first real click arrived
    bool ended = false;
    DWORD lastStep = 0;
};

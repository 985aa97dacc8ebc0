// The application base class. The host derives its application object from
// MyApp (one, with static storage) and implements the hooks; MyApp starts
// the process: the program code that names it, the single-instance check
// with the hand-over of a second instance's file name to the first, the
// optional start dialog, the registry and profile keys, the main window with
// its int_MyWin, mouse capture and cursors, the message pump and the end.
// Everything runs on the main thread.
#pragma once

#include <appshell/int_MyWin.h>

#include <corelib/Link.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <platform/WinApp.h>
#include <platform/Window.h>

#include <cstddef>
#include <cstdint>

class MyApp : public RBasic, public CWinApp, public Linkable {
public:
    MyApp();
    ~MyApp() override;

    static void* operator new(size_t size);
    static void operator delete(void* block) noexcept;

    // The application object of the process, or null when it is no MyApp.
    static MyApp* getApp();

    // false ends the start before any window exists.
    virtual bool initApplication() = 0;
    virtual void startApplication() = 0;
    virtual void quitApplication() = 0;
    // Called at the end only when the start got as far as starting OLE.
    virtual void exitApplication() = 0;
    // The int_MyWin of the new main window, or null.
    virtual int_MyWin* createMainWindow() = 0;
    virtual MString getCompanyName() = 0;
    virtual MString getApplicationName() = 0;
    virtual MString getTitle() { return getApplicationName(); }
    virtual MString getVersion() { return "1.00.000"; }
    virtual MString getProfileName() { return "Default"; }
    // The resource id of the start dialog; 0: none.
    virtual UINT getStartDialogId() { return 0; }

    // company_application_version_profile: names the single-instance mutex,
    // the main window's class and the prefix of a hand-over text.
    MString getProgramCode();
    // "Software\<company>\<application>\<version>", below HKEY_LOCAL_MACHINE.
    MString getRegKey();
    // Registers the main window's class, named by the program code; answers
    // the class name, or "" when registration failed.
    MString registerWndClass(UINT style, HICON cursor, HBRUSH background, HICON icon);

    // A path "part\part\name" names value `name` in key "part\part". The
    // global reads look below getRegKey() and answer the default on every
    // failure; the user values are the profile's, section "part\part".
    int32_t readRegGlobalInt(MCString const& path, int32_t def);
    MString readRegGlobalString(MCString const& path, MCString const& def);
    MString readRegUserString(MCString const& path, MCString const& def);
    void writeRegUserString(MCString const& path, MCString const& value);
    int32_t readRegUserInt(MCString const& path, int32_t def);
    void writeRegUserInt(MCString const& path, int32_t value);

    // Nested requests: the wait cursor shows while at least one is open.
    void waitCursor(bool on);
    // The application's own cursor; null means the main window's class cursor.
    void setCursor(HICON cursor);

    void setDisplayState(int32_t state) { displayState = state; }
    int32_t getDisplayState() const { return displayState; }
    bool isTimeStamp() const { return displayState == 2; }

    BOOL InitInstance() override;
    // The main window, shown and centred as the fields say, with the
    // capture and close callbacks on its producer.
    bool splashInit();
    BOOL PumpMessage() override;
    // The end: the host's quit hook, the main window released, WM_QUIT posted.
    void quit();
    int ExitInstance() override;

    PRBasic<int_MyWin> mainWindow;
    int32_t waitCount = 0;
    bool translateMessages = false;
    int32_t instanceMode = 0;  // 0: one instance with hand-over; 1: one, no hand-over; other: several
    bool showWindow = true;
    bool centreWindow = true;
    int32_t displayState = 0;
    uint32_t exitCode = 0;

private:
    bool cbMouse(int32_t& result, uint32_t message, RBasic* param, void* user);
    bool cbClose(int32_t& result, uint32_t message, RBasic* param, void* user);

    HWND mainWindowHandle() const;
    // Shows the wait cursor, the own cursor or the class cursor; false when
    // the class cursor was wanted and there is no window for it.
    bool showCursor();
    // Sends the hand-over record (program code + file name) to `target`.
    bool sendHandOver(HWND target, MString const& fileName, bool withTimeout);

    bool leftHeld = false;
    bool rightHeld = false;
    HICON ownCursor = nullptr;
    bool initialised = false;
    HANDLE instanceMutex = nullptr;  // held for the life of the process
};

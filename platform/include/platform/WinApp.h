// MFC's application object. The host defines one CWinApp-derived object with
// static storage; AfxGetApp() finds it and kulisse::main runs it:
// InitInstance, then Run (which ends with ExitInstance), or ExitInstance
// alone when InitInstance fails. Everything runs on the main thread.
#pragma once

#include <platform/CObject.h>
#include <platform/CString.h>
#include <platform/Messages.h>

class CWnd;

// Filled by CWinApp::ParseCommandLine.
class CCommandLineInfo : public CObject {
public:
    // A flag comes without its leading '-'. The first parameter that is no
    // flag becomes the file name.
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

    CString m_strFileName;
};

class CWinApp : public CObject {
public:
    // A null name takes the program's file name. The object registers itself
    // as the application; there may be one at a time.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // MFC's loop: while the queue is empty OnIdle runs with counts 0, 1, 2 …
    // until it answers FALSE; then PumpMessage waits for messages. A message
    // other than a repeated mouse move, WM_PAINT starts idle processing over
    // at 0. WM_QUIT ends the loop with the result of ExitInstance.
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    // One message: FALSE on WM_QUIT; WM_KICKIDLE is not dispatched.
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Answers the exit code: WM_QUIT's code.
    virtual int ExitInstance();

    // Profile key: HKCU\Software\<registry key>\<profile name>, the profile
    // name being the application name at the time of the call. Without it
    // the profile calls answer their defaults and writes fail.
    void SetRegistryKey(LPCSTR registryKey);
    // An empty section means the profile key itself. Only REG_SZ values are
    // strings and only 4-byte REG_DWORD values numbers; anything else gives
    // the default. A null value deletes the entry.
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);

    // Walks the program's arguments (platform::setCommandLine). Only an
    // argument beginning with '-' is a flag. Other arguments are Linux paths
    // and reach ParseParam in Windows form (platform::windowsPath), or as
    // they stand when no drive holds them.
    void ParseCommandLine(CCommandLineInfo& info);

    CWnd* m_pMainWnd = nullptr;
    // malloc'd and freed by the object, as in MFC: a host may replace them
    // with free() and strdup().
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    // The message being processed by Run and PumpMessage.
    MSG m_msgCur{};

private:
    bool sectionKey(LPCSTR section, bool create, HKEY* key) const;
    bool isIdleMessage(const MSG& msg);

    POINT m_lastMousePosition{-1, -1};
    UINT m_lastMouseMessage = 0;
};

CWinApp* AfxGetApp();

namespace platform {

// The program's arguments, kept for ParseCommandLine (argv[0] is the program).
void setCommandLine(int argc, char** argv);
// What kulisse::main does: sets the command line and runs AfxGetApp().
// Answers the exit code, or 1 when there is no application object.
int runApplication(int argc, char** argv);

} // namespace platform

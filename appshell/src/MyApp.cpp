/*
 * Runs the application from single-instance check to exit. InitInstance lets an earlier instance
 * take over or calls splashInit, directly or from inside the splash dialog, to set up the registry
 * key, the application and the main window. The window's callbacks then handle closing, mouse
 * capture and the cursor, while PumpMessage feeds the message loop until quit posts the end. The
 * text from getProgramCode ties instances together: it names the mutex and the window class and
 * starts each hand-over record. User settings go through the MFC profile functions, global ones
 * are read straight from HKEY_LOCAL_MACHINE.
 */
#include <appshell/MyApp.h>
#include <appshell/MySplashDialog.h>

#include <corelib/RCallback.h>

#include <platform/CWnd.h>
#include <platform/Cursor.h>
#include <platform/DropTarget.h>
#include <platform/Handle.h>
#include <platform/MessageQueue.h>
#include <platform/Registry.h>
#include <platform/SingleInstance.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// The number of "WM_ZnCOMMAND", the tag of every hand-over record.
const UINT znCommandMessage = RegisterWindowMessage("WM_ZnCOMMAND");

// Longest wait for another instance to answer, so that a hung one can't block this start for good.
constexpr UINT kHandOverTimeoutMs = 5000;

// A registry path split at its last "\": the key path before it (empty for
// a one-part path) and the value name after it.
struct RegPath {
    MString key;
    MString name;

    // The path a\b\c gives the key a\b and the name c; the path c gives an empty key and the name
    // c.
    explicit RegPath(MCString const& path)
    {
        int32_t last = -1;
        for (int32_t i = 0; i < path.strLen(); ++i)
            if (path.getChr(i) == '\\')
                last = i;
        if (last >= 0) {
            key = MCString(path.getStartAdr(), last);
            name = MCString(path.getStartAdr() + last + 1, path.strLen() - last - 1);
        } else {
            name = path;
        }
    }
};

// An open key that is closed on every path.
class RegKey {
public:
    // A key that can't be opened leaves get() null, which the readers answer with their default.
    explicit RegKey(MString const& path)
    {
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.getStr(), 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~RegKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

MyApp::MyApp() : CWinApp("") {}

MyApp::~MyApp()
{
    if (instanceMutex)
        CloseHandle(instanceMutex);
}

void* MyApp::operator new(size_t size)
{
    return ::operator new(size);
}

void MyApp::operator delete(void* block) noexcept
{
    ::operator delete(block);
}

// Null when there is no application object or it is of another class, so callers have to check.
MyApp* MyApp::getApp()
{
    return dynamic_cast<MyApp*>(AfxGetApp());
}

// Joins the parts with underscores, as in A_B_1_P. Instances that differ in any part, the profile
// included, don't see each other as the same program.
MString MyApp::getProgramCode()
{
    MString code = getCompanyName();
    code += "_";
    code += getApplicationName();
    code += "_";
    code += getVersion();
    code += "_";
    code += getProfileName();
    return code;
}

MString MyApp::getRegKey()
{
    MString key = "Software\\";
    key += getCompanyName();
    key += "\\";
    key += getApplicationName();
    key += "\\";
    key += getVersion();
    return key;
}

// The class is named after the program code because InitInstance looks for a running instance's
// window by that class name. An empty result means the registration failed.
MString MyApp::registerWndClass(UINT style, HICON cursor, HBRUSH background, HICON icon)
{
    MString name = getProgramCode();
    WNDCLASS wndClass{};
    wndClass.style = style;
    wndClass.lpfnWndProc = ::DefWindowProc;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hIcon = icon;
    wndClass.hCursor = cursor;
    wndClass.hbrBackground = background;
    wndClass.lpszClassName = name.getStr();
    if (!AfxRegisterClass(&wndClass))
        return MString();
    return name;
}

int32_t MyApp::readRegGlobalInt(MCString const& path, int32_t def)
{
    RegPath parts(path);
    MString keyPath = getRegKey();
    if (parts.key.strLen() > 0) {
        keyPath += "\\";
        keyPath += parts.key;
    }
    RegKey key(keyPath);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query fetches just type and size, so a value of another type or length is turned
    // down before anything is written into the four bytes of value.
    if (!key.get() || RegQueryValueEx(key.get(), parts.name.getStr(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(DWORD))
        return def;
    DWORD value = 0;
    // Type and size are tested again because the entry can change between the two queries.
    if (RegQueryValueEx(key.get(), parts.name.getStr(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(DWORD))
        return def;
    return static_cast<int32_t>(value);
}

MString MyApp::readRegGlobalString(MCString const& path, MCString const& def)
{
    RegPath parts(path);
    MString keyPath = getRegKey();
    if (parts.key.strLen() > 0) {
        keyPath += "\\";
        keyPath += parts.key;
    }
    RegKey key(keyPath);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (!key.get() || RegQueryValueEx(key.get(), parts.name.getStr(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return MString(def);
    // One byte more than reported, so the text ends in a NUL even if the
    // stored one is missing.
    std::string buffer(static_cast<size_t>(size) + 1, '\0');
    // The size passed on leaves out the extra byte, so the query can't overwrite the final NUL.
    DWORD read = size;
    if (RegQueryValueEx(key.get(), parts.name.getStr(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return MString(def);
    return MString(buffer.c_str());
}

MString MyApp::readRegUserString(MCString const& path, MCString const& def)
{
    RegPath parts(path);
    MString fallback(def);
    CString value = GetProfileString(parts.key.getStr(), parts.name.getStr(), fallback.getStr());
    return MString(static_cast<LPCSTR>(value));
}

void MyApp::writeRegUserString(MCString const& path, MCString const& value)
{
    RegPath parts(path);
    MString text(value);
    WriteProfileString(parts.key.getStr(), parts.name.getStr(), text.getStr());
}

int32_t MyApp::readRegUserInt(MCString const& path, int32_t def)
{
    RegPath parts(path);
    return static_cast<int32_t>(GetProfileInt(parts.key.getStr(), parts.name.getStr(), def));
}

void MyApp::writeRegUserInt(MCString const& path, int32_t value)
{
    RegPath parts(path);
    WriteProfileInt(parts.key.getStr(), parts.name.getStr(), value);
}

// Null until splashInit has created the window and again once it is released; callers treat that
// as having no window.
HWND MyApp::mainWindowHandle() const
{
    if (!mainWindow || !mainWindow->getWindow())
        return nullptr;
    return mainWindow->getWindow()->GetSafeHwnd();
}

// The wait cursor comes before the application's own cursor, and that before the one of the window
// class. False means there was no window to take a cursor from.
bool MyApp::showCursor()
{
    if (waitCount >= 1) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        return true;
    }
    if (ownCursor) {
        SetCursor(ownCursor);
        return true;
    }
    HWND window = mainWindowHandle();
    if (!window)
        return false;
    SetCursor(reinterpret_cast<HCURSOR>(GetClassLongPtr(window, GCL_HCURSOR)));
    return true;
}

void MyApp::waitCursor(bool on)
{
    // Calls nest and must be paired: after on, on, off the count is 1 and the wait cursor stays.
    waitCount += on ? 1 : -1;
    showCursor();
}

void MyApp::setCursor(HICON cursor)
{
    if (cursor == ownCursor)
        return;
    // The choice is stored even during a wait and shows once waitCount is back at 0. Null returns
    // to the window class cursor.
    ownCursor = cursor;
    if (waitCount == 0)
        showCursor();
}

// The file name follows the program code without a separator, so a receiver has to know the code
// to split them. For A_B_1_P and x.dat the text has 12 characters and cbData is 13. The message is
// sent, not posted, because the record and its text live only until this function returns.
bool MyApp::sendHandOver(HWND target, MString const& fileName, bool withTimeout)
{
    MString text = getProgramCode();
    text += fileName;
    COPYDATASTRUCT record{};
    record.dwData = znCommandMessage;
    record.cbData = static_cast<DWORD>(text.strLen()) + 1;  // the NUL travels
    record.lpData = const_cast<char*>(text.getStr());
    auto lParam = reinterpret_cast<LPARAM>(&record);
    if (withTimeout) {
        uintptr_t answer = 0;
        return SendMessageTimeout(target, WM_COPYDATA, 0, lParam, SMTO_NORMAL, kHandOverTimeoutMs, &answer) != 0;
    }
    SendMessage(target, WM_COPYDATA, 0, lParam);
    return true;
}

BOOL MyApp::InitInstance()
{
    MString code = getProgramCode();
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    MString fileName(static_cast<LPCSTR>(commandLine.m_strFileName));

    // In mode 1 an instance with a file always starts.
    if (!(instanceMode == 1 && fileName.strLen() > 0)) {
        // The handle is kept until the destructor, so the name exists as long as this instance
        // runs. An instance started by mode 1 with a file skips this and creates no mutex.
        instanceMutex = CreateMutex(nullptr, TRUE, code.getStr());
        if (!instanceMutex)
            return FALSE;
        // Read directly after CreateMutex, before another API call can replace the error code.
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
            // Mode 0 passes the file to the first instance and ends, mode 1 just ends, and other
            // modes carry on as a further instance.
            if (instanceMode == 0) {
                if (HWND first = FindWindow(code.getStr(), nullptr)) {
                    if (IsIconic(first))
                        ::ShowWindow(first, SW_RESTORE);
                    SetForegroundWindow(first);
                    sendHandOver(first, fileName, true);
                }
                return FALSE;
            }
            if (instanceMode == 1)
                return FALSE;
        }
    }

    bool started;
    if (UINT dialogId = getStartDialogId()) {
        MySplashDialog dialog(dialogId, this);
        // The dialog runs splashInit from its OnInitDialog and closes itself, so DoModal returns
        // with the startup finished and its outcome in result.
        dialog.DoModal();
        started = dialog.result;
    } else {
        started = splashInit();
    }

    if (started && fileName.strLen() > 0) {
        // A file from the own command line takes the same route as one from another instance, so
        // the window needs one way to open both. This has to wait until splashInit has made the
        // window.
        if (HWND own = mainWindowHandle())
            sendHandOver(own, fileName, false);
    }
    if (started)
        startApplication();
    return started ? TRUE : FALSE;
}

bool MyApp::splashInit()
{
    MString appName = getApplicationName();
    appName += "\\";
    appName += getVersion();
    // MFC releases this name with free, so its replacement has to come from strdup. It must be in
    // place before SetRegistryKey, which derives the profile name from it; the version after the
    // backslash makes user settings use the same subkey as getRegKey.
    std::free(const_cast<char*>(m_pszAppName));
    m_pszAppName = strdup(appName.getStr());
    SetRegistryKey(getCompanyName().getStr());

    AfxOleInit();
    // Set before initApplication, so exitApplication also runs when that call fails.
    initialised = true;

    if (!initApplication())
        return false;
    mainWindow = createMainWindow();
    if (!mainWindow)
        return false;
    m_pMainWnd = mainWindow->getWindow();

    mainWindow->producer.addCallback(RMemberCallback<MyApp>::create(this, &MyApp::cbClose, nullptr, 10));
    mainWindow->producer.addCallback(RMemberCallback<MyApp>::create(this, &MyApp::cbMouse, nullptr, -10));

    if (showWindow && m_pMainWnd) {
        m_pMainWnd->ShowWindow(SW_SHOW);
        if (centreWindow)
            m_pMainWnd->CenterWindow(CWnd::GetDesktopWindow());
    }
    return true;
}

bool MyApp::cbMouse(int32_t& result, uint32_t message, RBasic* param, void*)
{
    switch (message) {
    case kMsgLButtonDown:
    case kMsgRButtonDown:
        // Tested before the flag is set, so the capture is taken on the first button alone. With
        // left down, right down, left up, it is kept until the right button is up too.
        if (!leftHeld && !rightHeld) {
            if (HWND window = mainWindowHandle())
                SetCapture(window);
        }
        (message == kMsgLButtonDown ? leftHeld : rightHeld) = true;
        return false;
    case kMsgLButtonUp:
    case kMsgRButtonUp:
        (message == kMsgLButtonUp ? leftHeld : rightHeld) = false;
        if (!leftHeld && !rightHeld)
            ReleaseCapture();
        return false;
    case kMsgWindow: {
        auto* notify = static_cast<WinNotify*>(param);
        // Just the client area gets the application's cursor; borders and caption keep their usual
        // shapes.
        if (!notify || notify->message != WM_SETCURSOR || LOWORD(static_cast<uintptr_t>(notify->lParam)) != HTCLIENT)
            return false;
        if (!showCursor())
            return false;
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool MyApp::cbClose(int32_t& result, uint32_t message, RBasic* param, void*)
{
    if (message != kMsgWindow || !param || static_cast<WinNotify*>(param)->message != WM_CLOSE)
        return false;
    quit();
    result = 0;
    return true;
}

// quitApplication runs while the main window still exists. m_pMainWnd is cleared so that MFC
// doesn't use the released window, and the quit message then ends the loop in PumpMessage.
void MyApp::quit()
{
    quitApplication();
    PRBasic<int_MyWin>::release(mainWindow);
    m_pMainWnd = nullptr;
    PostQuitMessage(0);
}

BOOL MyApp::PumpMessage()
{
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    if (GetMessage(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    if (m_msgCur.message == WM_KICKIDLE)
        return TRUE;
    if (PreTranslateMessage(&m_msgCur))
        return TRUE;
    displayState = -1;
    // Keys of the main window stay untranslated: int_MyWin converts them.
    if (translateMessages) {
        HWND main = mainWindowHandle();
        if (!main || m_msgCur.hwnd != main)
            TranslateMessage(&m_msgCur);
    }
    DispatchMessage(&m_msgCur);
    return TRUE;
}

int MyApp::ExitInstance()
{
    // MFC also calls this after InitInstance returned FALSE, so a start that ended before
    // splashInit must skip exitApplication.
    if (initialised)
        exitApplication();
    PRBasic<int_MyWin>::release(mainWindow);
    m_pMainWnd = nullptr;
    return static_cast<int>(exitCode);
}

BOOL MySplashDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog is fitted to its first tab-stop control with 4 pixels to spare each way: a
    // control of 300 by 200 gives 304 by 204.
    if (CWnd* control = GetNextDlgTabItem(nullptr)) {
        RECT bounds{};
        control->GetWindowRect(&bounds);
        SetWindowPos(nullptr, 0, 0, bounds.right - bounds.left + 4, bounds.bottom - bounds.top + 4,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    SetWindowText(app->getApplicationName().getStr());
    // A dialog normally appears after this handler returns, but splashInit runs inside it, so the
    // window is shown and painted by hand first.
    ShowWindow(SW_SHOW);
    UpdateWindow();
    result = app->splashInit();
    EndDialog(0);
    return TRUE;
}

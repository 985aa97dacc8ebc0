/*
 * Provides the application object: start-up, the message loop, command line parsing and settings
 * kept in the registry. runApplication stores the command line, takes the CWinApp that registered
 * itself on construction, and calls InitInstance followed by Run, or ExitInstance if InitInstance
 * fails. Run alternates OnIdle with PumpMessage, both working around the shared m_msgCur, until
 * GetMessage answers zero. The profile calls open their key through sectionKey, which needs the
 * names set by SetRegistryKey; without them reads give the default and writes fail.
 */
#include <platform/WinApp.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>
#include <platform/Registry.h>
#include <platform/TextCodec.h>
#include <platform/WinPath.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The CWinApp constructed last, not owned; null again once that object is destroyed.
CWinApp* theApp = nullptr;

std::mutex commandLineMutex;
std::vector<std::string> commandLine;

// The copy comes from strdup, so it has to go back through release, which uses free.
char* duplicate(LPCSTR text)
{
    return text == nullptr ? nullptr : strdup(text);
}

void release(LPCSTR& text)
{
    std::free(const_cast<char*>(text));
    text = nullptr;
}

} // namespace

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL)
{
    // The first argument that is not a flag becomes the file name; later ones and all flags are
    // ignored here.
    if (!flag && m_strFileName.IsEmpty())
        m_strFileName = param;
}

CWinApp::CWinApp(LPCSTR appName)
{
    m_pszAppName = duplicate(appName != nullptr ? appName : program_invocation_short_name);
    theApp = this;
}

CWinApp::~CWinApp()
{
    release(m_pszAppName);
    release(m_pszRegistryKey);
    release(m_pszProfileName);
    // Destroying an older application object must not unregister a newer one.
    if (theApp == this)
        theApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

bool CWinApp::isIdleMessage(const MSG& msg)
{
    // A mouse move that did not move and WM_PAINT change nothing idle work shows.
    if (msg.message == WM_MOUSEMOVE) {
        if (m_lastMouseMessage == msg.message && msg.pt.x == m_lastMousePosition.x &&
            msg.pt.y == m_lastMousePosition.y)
            return false;
        m_lastMousePosition = msg.pt;
        m_lastMouseMessage = msg.message;
        return true;
    }
    return msg.message != WM_PAINT;
}

int CWinApp::Run()
{
    // Starts true so that idle work runs before the first message arrives.
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. With the base OnIdle an idle spell makes
        // two calls, count 0 answering TRUE and count 1 FALSE, after which GetMessage blocks.
        while (idle && !PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (isIdleMessage(m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    return count < 1 ? TRUE : FALSE;
}

BOOL CWinApp::PumpMessage()
{
    // Zero means WM_QUIT, which stays in m_msgCur so that ExitInstance can return its wParam as
    // the exit code.
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is neither translated nor dispatched, but isIdleMessage accepts it, so it starts
    // another round of idle work.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    CWnd* target = CWnd::FromHandlePermanent(msg->hwnd);
    if (target != nullptr && target->PreTranslateMessage(msg))
        return TRUE;
    // The main window gets a second look at messages for other windows; when it is the target it
    // has already been asked.
    return m_pMainWnd != nullptr && m_pMainWnd != target && m_pMainWnd->PreTranslateMessage(msg);
}

int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

// A null registryKey leaves m_pszRegistryKey null, which turns the stored profile off.
void CWinApp::SetRegistryKey(LPCSTR registryKey)
{
    release(m_pszRegistryKey);
    release(m_pszProfileName);
    m_pszRegistryKey = duplicate(registryKey);
    m_pszProfileName = duplicate(m_pszAppName);
}

// Builds Software\key\profile\section below HKEY_CURRENT_USER; a null or empty section means the
// profile key itself. On true the caller has to close the key. Reads pass create as false, so they
// add no keys.
bool CWinApp::sectionKey(LPCSTR section, bool create, HKEY* key) const
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return false;
    std::string path = std::string("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
    if (section != nullptr && section[0] != '\0')
        path += std::string("\\") + section;
    if (create) {
        return RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, key, nullptr) == ERROR_SUCCESS;
    }
    return RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    HKEY key = nullptr;
    if (entry == nullptr || !sectionKey(section, false, &key))
        return CString(defaultValue);
    CString result(defaultValue);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The first query gives only type and size. The extra zero byte ends a string that was
        // stored without its terminator.
        std::vector<BYTE> data(size + 1, 0);
        if (RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size) == ERROR_SUCCESS && type == REG_SZ) {
            const auto* text = reinterpret_cast<const char*>(data.data());
            // strnlen drops a stored terminator: "ab" saved as 3 bytes comes back with length 2.
            result = CString(text, static_cast<int>(strnlen(text, size)));
        }
    }
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    HKEY key = nullptr;
    if (entry == nullptr || !sectionKey(section, true, &key))
        return FALSE;
    LONG status = ERROR_SUCCESS;
    // A null value removes the entry instead of storing an empty string.
    if (value == nullptr) {
        status = RegDeleteValue(key, entry);
    } else {
        status = RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                               static_cast<DWORD>(std::strlen(value) + 1));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    HKEY key = nullptr;
    if (entry == nullptr || !sectionKey(section, false, &key))
        return static_cast<UINT>(defaultValue);
    // A negative default survives the unsigned result: -1 becomes 0xFFFFFFFF and casts back to -1.
    UINT result = static_cast<UINT>(defaultValue);
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof value)
        result = value;
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    HKEY key = nullptr;
    if (entry == nullptr || !sectionKey(section, true, &key))
        return FALSE;
    const DWORD data = static_cast<DWORD>(value);
    const LONG status = RegSetValueEx(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    std::vector<std::string> arguments;
    {
        // Copied under the lock so that ParseParam, which a derived class may override, runs
        // without it.
        const std::lock_guard lock(commandLineMutex);
        arguments = commandLine;
    }
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const BOOL last = i + 1 == arguments.size() ? TRUE : FALSE;
        // Only '-' marks a flag, since an argument starting with '/' may be an absolute Linux
        // path. "-x" arrives as "x".
        if (!argument.empty() && argument[0] == '-') {
            info.ParseParam(platform::utf8ToCp1252(argument.substr(1)).c_str(), TRUE, last);
            continue;
        }
        std::string windows;
        // An argument with no drive form is still passed on, converted to Windows-1252 as it was
        // written.
        if (!platform::windowsPath(argument.c_str(), windows))
            windows = platform::utf8ToCp1252(argument);
        info.ParseParam(windows.c_str(), FALSE, last);
    }
}

CWinApp* AfxGetApp()
{
    return theApp;
}

namespace platform {

void setCommandLine(int argc, char** argv)
{
    const std::lock_guard lock(commandLineMutex);
    commandLine.clear();
    for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; ++i)
        commandLine.emplace_back(argv[i]);
}

int runApplication(int argc, char** argv)
{
    // Stored first because InitInstance may call ParseCommandLine.
    setCommandLine(argc, argv);
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

} // namespace platform

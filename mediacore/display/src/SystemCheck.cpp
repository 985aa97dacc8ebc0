#include <mediacore/SystemCheck.h>

#include "SystemCheckText.h"

#include <corelib/ParseBlocks.h>

#include <platform/CWnd.h>
#include <platform/FileApi.h>
#include <platform/Gdi.h>
#include <platform/MessageBox.h>
#include <platform/Registry.h>
#include <platform/SystemCaps.h>
#include <platform/WinApp.h>
#include <platform/Window.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One installation path in the registry: whether it must be there, and the
// keys and texts of its failures (null where a failure cannot happen).
struct PathValue {
    const char* name;
    bool required;
    const char* missingKey;
    const char* missingText;
    const char* notStringKey;
    const char* notStringText;
    const char* existKey;
    const char* existText;
};

constexpr PathValue kPaths[] = {
    {"InstallPath", true, "RegInstallPath", "Die Applikation konnte den \"InstallPath\" Registry Eintrag nicht finden.",
     "RegInstallPathStr", "Der \"InstallPath\" Registry Eintrag ist keine Zeichenfolge.", nullptr, nullptr},
    {"ProgramPath", true, "RegProgramPath", "Die Applikation konnte den \"ProgramPath\" Registry Eintrag nicht finden.",
     "RegProgramPathStr", "Der \"ProgramPath\" Registry Eintrag ist keine Zeichenfolge.", "RegProgramPathExist",
     "Das folgende Verzeichnis f\xFCr den \"ProgramPath\" existiert nicht.\r\n\r\n%s"},
    {"SavePath", true, "RegSavePath", "Die Applikation konnte den \"SavePath\" Registry Eintrag nicht finden.",
     "RegSavePathStr", "Der \"SavePath\" Registry Eintrag ist keine Zeichenfolge.", "RegSavePathExist",
     "Das folgende Verzeichnis f\xFCr den \"SavePath\" existiert nicht.\r\n\r\n%s"},
    {"DatabasePath", false, nullptr, nullptr, "RegDatabasePathStr",
     "Der \"DatabasePath\" Registry Eintrag ist keine Zeichenfolge.", "RegDatabasePathExist",
     "Das folgende Verzeichnis f\xFCr den \"DatabasePath\" existiert nicht.\r\n\r\n%s"},
    {"DatafilesPath", false, nullptr, nullptr, "RegDatafilesPathStr",
     "Der \"DatafilesPath\" Registry Eintrag ist keine Zeichenfolge.", "RegDatafilesPathExist",
     "Das folgende Verzeichnis f\xFCr den \"DatafilesPath\" existiert nicht.\r\n\r\n%s"},
};
constexpr size_t kProgramPath = 1;
constexpr size_t kPathCount = sizeof kPaths / sizeof kPaths[0];

// What the registry held: each path of kPaths, when it was there.
struct InstallPaths {
    MString value[kPathCount];
    bool present[kPathCount] = {};
};

// Shows the failures: the message boxes go to the main window, if any.
class Reporter {
public:
    Reporter(bool show, MCString const& title, MCString const& blocks) : showMessages(show), caption(title)
    {
        parser.init(blocks);
    }

    // Always false, so a check can end with it.
    template <class... Arguments>
    bool fail(const char* key, const char* builtIn, Arguments... arguments)
    {
        if (!showMessages)
            return false;
        const MString format = checkFormat(parser, key, builtIn);
        const MString text = formatChecked(format.getStr(), arguments...);
        MessageBox(owner(), text.getStr(), caption.getStr(), MB_OK | MB_ICONSTOP);
        return false;
    }

private:
    static HWND owner()
    {
        CWinApp* app = AfxGetApp();
        return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    }

    bool showMessages;
    MString caption;
    ParseBlocks parser;
};

class OpenKey {
public:
    explicit OpenKey(MCString const& path)
    {
        const MString name(path);
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, name.getStr(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            key = nullptr;
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (key != nullptr)
            RegCloseKey(key);
    }
    HKEY get() const { return key; }

private:
    HKEY key = nullptr;
};

enum class ValueRead { Missing, NotString, Read };

// A string value, sized first, then read; its text ends at the first NUL.
ValueRead readString(HKEY key, const char* name, MString& out)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return ValueRead::Missing;
    if (type != REG_SZ)
        return ValueRead::NotString;
    std::vector<BYTE> data(size);
    if (size > 0 && RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return ValueRead::Missing;
    const char* text = reinterpret_cast<const char*>(data.data());
    out = MString(MCString(text, static_cast<int32_t>(strnlen(text, std::min<size_t>(size, data.size())))));
    return ValueRead::Read;
}

bool readRegistry(Reporter& report, MCString const& regKey, InstallPaths& paths)
{
    const OpenKey key(regKey);
    if (key.get() == nullptr)
        return report.fail("RegKey", kRegKeyText, MString(regKey).getStr());
    for (size_t i = 0; i < kPathCount; ++i) {
        const PathValue& path = kPaths[i];
        switch (readString(key.get(), path.name, paths.value[i])) {
        case ValueRead::Missing:
            if (path.required)
                return report.fail(path.missingKey, path.missingText);
            break;
        case ValueRead::NotString:
            return report.fail(path.notStringKey, path.notStringText);
        case ValueRead::Read:
            paths.present[i] = true;
            break;
        }
    }
    return true;
}

MString withBackslash(const MString& folder)
{
    MString out(folder);
    if (out.strLen() == 0 || out.getStr()[out.strLen() - 1] != '\\')
        out += '\\';
    return out;
}

// Whether the search for `pattern` finds an entry.
bool found(const MString& pattern)
{
    WIN32_FIND_DATA data{};
    const HANDLE search = FindFirstFile(pattern.getStr(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool folderExists(const MString& folder)
{
    MString pattern = withBackslash(folder);
    pattern += "*.*";
    return found(pattern);
}

bool checkInstallFolders(Reporter& report, const InstallPaths& paths)
{
    const MString program = withBackslash(paths.value[kProgramPath]);
    for (size_t i = 0; i < kPathCount; ++i) {
        const PathValue& path = kPaths[i];
        if (path.existKey == nullptr || !paths.present[i])
            continue;
        const MString& folder = paths.value[i];
        if (strncmpci(folder.getStr(), "LOCAL:", 6) == 0) {
            MString local = program;
            local += "Local\\";
            if (!folderExists(local))
                return report.fail("RegLocalExist", kLocalText, local.getStr());
        } else if (!folderExists(folder)) {
            return report.fail(path.existKey, path.existText, folder.getStr());
        }
    }
    MString alias = program;
    alias += "Alias.dat";
    if (!found(alias))
        return report.fail("RegAliasExist", kAliasText, paths.value[kProgramPath].getStr());
    return true;
}

int32_t screenBits()
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return 0;
    const int32_t bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

} // namespace

bool checkSystem(bool showMessages, MCString const& caption, MCString const& regKey, MCString const& blocks,
                 int32_t dxMajor, int32_t dxMinor, MSPoint minScreen, int32_t colourBits, bool checkSound,
                 bool checkRegistry, bool checkFolders)
{
    Reporter report(showMessages, caption, blocks);
    const auto required = static_cast<int32_t>(static_cast<uint32_t>(dxMajor) << 8 | static_cast<uint32_t>(dxMinor));
    const int32_t installed = getDXVersion();
    if (installed < required)
        return report.fail("DXVersion", kDxVersionText, dxMajor, dxMinor, installed >> 8, installed & 0xFF, dxMajor,
                           dxMinor);
    if (GetSystemMetrics(SM_CXSCREEN) < minScreen.x || GetSystemMetrics(SM_CYSCREEN) < minScreen.y)
        return report.fail("ScreenSize", kScreenSizeText, minScreen.x, minScreen.y);
    if (screenBits() < colourBits)
        return report.fail("ColorDepth", kColorDepthText, colourBits);
    if (checkSound && !platform::soundDevicePresent())
        return report.fail("Sound", kSoundText);
    if (checkRegistry || checkFolders) {
        InstallPaths paths;
        if (!readRegistry(report, regKey, paths))
            return false;
        if (checkFolders && !checkInstallFolders(report, paths))
            return false;
    }
    return true;
}

// A host application for the application-object tests, and a private
// registry for each test.
#pragma once

#include "MyWinTestSupport.h"

#include <appshell/MyApp.h>

#include <platform/Cursor.h>
#include <platform/Registry.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace mywintest {

// Points both hives at files of a fresh folder for the life of the object.
class ScopedRegistry {
public:
    // Saves the environment first, then redirects it, writes the machine hive and reloads last, so
    // that the reload finds the finished file. With empty text no machine file is created.
    explicit ScopedRegistry(const std::string& hklmText = "")
    {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/appshell-registry-XXXXXX";
        m_dir = mkdtemp(pattern);
        remember("XDG_CONFIG_HOME", m_savedConfig);
        remember("KULISSE_HKLM", m_savedMachine);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        setenv("KULISSE_HKLM", (m_dir / "hklm").c_str(), 1);
        if (!hklmText.empty()) {
            FILE* file = std::fopen((m_dir / "hklm").c_str(), "w");
            std::fputs(hklmText.c_str(), file);
            std::fclose(file);
        }
        platform::registryReload();
    }
    ~ScopedRegistry()
    {
        // The reload follows the restored variables, so the registry has left the folder before it
        // is deleted.
        restore("XDG_CONFIG_HOME", m_savedConfig);
        restore("KULISSE_HKLM", m_savedMachine);
        platform::registryReload();
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // A copy would restore the environment and delete the folder a second time.
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
    // An unset variable leaves the optional empty, and restore then unsets it again instead of
    // setting an empty string. The text is copied because setenv may invalidate getenv's pointer.
    static void remember(const char* name, std::optional<std::string>& saved)
    {
        if (const char* value = std::getenv(name))
            saved = value;
    }
    static void restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

    std::filesystem::path m_dir;
    std::optional<std::string> m_savedConfig;
    std::optional<std::string> m_savedMachine;
};

// The tests use this both as window class name and as mutex name; it must match what MyApp joins
// from TestApp's names.
constexpr char kProgramCode[] = "Testfirma_Spiel_1.00.000_Default";

// Logs its hooks; its main window is a HostWindow of the program code's class.
class TestApp : public MyApp {
public:
    bool initApplication() override
    {
        hooks.push_back("init");
        // Runs before the result is returned, so a test can look at the state in the middle of a
        // start.
        if (onInit)
            onInit();
        return initResult;
    }
    void startApplication() override { hooks.push_back("start"); }
    void quitApplication() override
    {
        hooks.push_back("quit");
        // The window outlives the close, so its plain pointer to the translator is cut before the
        // application lets go of that.
        if (window)
            window->translator = nullptr;
    }
    void exitApplication() override
    {
        hooks.push_back("exit");
        if (window)
            window->translator = nullptr;
    }
    // A null return makes the start fail. On success the window stays owned by TestApp, while the
    // translator goes to MyApp.
    int_MyWin* createMainWindow() override
    {
        hooks.push_back("create");
        if (!createWindow)
            return nullptr;
        MString windowClass = registerTestClass();
        window = std::make_unique<HostWindow>();
        if (!window->CreateEx(0, windowClass.getStr(), "Spiel", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr))
            return nullptr;
        auto* translator = new int_MyWin(window.get());
        // Messages sent during CreateEx came before this and were only recorded in seen.
        window->translator = translator;
        // Attached before returning, so events sent later in the start are logged too.
        log.attach(translator->producer);
        return translator;
    }
    // Classes live as long as the process: every test registers the same one.
    MString registerTestClass() { return registerWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr); }

    MString getCompanyName() override { return "Testfirma"; }
    MString getApplicationName() override { return "Spiel"; }
    UINT getStartDialogId() override { return dialogId; }

    // Covers tests that end without quit or exit: window is a member and is destroyed before the
    // MyApp base.
    ~TestApp() override
    {
        if (window)
            window->translator = nullptr;
    }

    std::vector<std::string> hooks;
    bool initResult = true;
    bool createWindow = true;
    // 0 starts without a dialog; a number with no registered resource fails the start.
    UINT dialogId = 0;
    std::function<void()> onInit;
    std::unique_ptr<HostWindow> window;
    EventLog log;
};

} // namespace mywintest

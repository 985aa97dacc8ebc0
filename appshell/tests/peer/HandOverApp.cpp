// A host application for the two-process hand-over tests: runs MyApp as a
// game would, under the program code Testfirma_Uebergabe_1.00.000_<profile>.
//
//   HandOverApp <profile> <instance mode> <hand-overs> [file]
//
// Reports on standard output, one line each: "started" when the start
// succeeded, and "copydata <tag> <payload>" (both in hex, the payload byte by
// byte with its NUL) for every event 0x06000009 of the main window. With
// <hand-overs> 0 a started instance quits at once; otherwise it quits once
// that many hand-overs have arrived. Exit codes: 0 started and ended,
// 3 did not start, 2 bad usage.

#include "../MyWinTestSupport.h"

#include <appshell/MyApp.h>

#include <platform/Cursor.h>
#include <platform/MessageQueue.h>
#include <platform/WinApp.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

constexpr uint32_t kNotStarted = 3;

class HandOverApp : public MyApp {
public:
    HandOverApp(const char* profile, int32_t handOversToQuit) : m_profile(profile), m_handOversToQuit(handOversToQuit)
    {
        exitCode = kNotStarted;
    }
    ~HandOverApp() override { detachWindow(); }

    bool initApplication() override { return true; }
    void startApplication() override
    {
        exitCode = 0;
        report("started");
        if (m_handOversToQuit == 0)
            closeMainWindow();
    }
    void quitApplication() override { detachWindow(); }
    void exitApplication() override { detachWindow(); }
    int_MyWin* createMainWindow() override
    {
        MString windowClass = registerWndClass(0, LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
        m_window = std::make_unique<mywintest::HostWindow>();
        if (windowClass.strLen() == 0 ||
            !m_window->CreateEx(0, windowClass.getStr(), "Uebergabe", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                nullptr))
            return nullptr;
        auto* translator = new int_MyWin(m_window.get());
        m_window->translator = translator;
        translator->producer.addCallback(RMemberCallback<HandOverApp>::create(this, &HandOverApp::cbHandOver));
        return translator;
    }
    MString getCompanyName() override { return "Testfirma"; }
    MString getApplicationName() override { return "Uebergabe"; }
    MString getProfileName() override { return m_profile; }

private:
    bool cbHandOver(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message != kMsgCopyData || param == nullptr)
            return false;
        const auto* notify = static_cast<CopyDataNotify*>(param);
        char tag[16];
        std::snprintf(tag, sizeof tag, "%x", notify->tag);
        std::string line = std::string("copydata ") + tag + " ";
        const auto* bytes = static_cast<const unsigned char*>(notify->buffer.getMem());
        for (int32_t i = 0; i < notify->buffer.getSize(); ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            line += hex;
        }
        report(line);
        if (m_handOversToQuit > 0 && ++m_handOversSeen == m_handOversToQuit)
            closeMainWindow();
        return false;
    }

    // Through the queue, as the user's close would come.
    void closeMainWindow()
    {
        if (m_window)
            PostMessage(m_window->GetSafeHwnd(), WM_CLOSE, 0, 0);
    }

    // The translator goes with the application's reference to it.
    void detachWindow()
    {
        if (m_window)
            m_window->translator = nullptr;
    }

    static void report(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    MString m_profile;
    int32_t m_handOversToQuit;
    int32_t m_handOversSeen = 0;
    std::unique_ptr<mywintest::HostWindow> m_window;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return 2;
    // A first instance waiting for hand-overs must not outlive a test that died.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    HandOverApp app(argv[1], std::atoi(argv[3]));
    app.instanceMode = std::atoi(argv[2]);
    std::vector<char*> arguments{argv[0]};
    if (argc == 5)
        arguments.push_back(argv[4]);
    return platform::runApplication(static_cast<int>(arguments.size()), arguments.data());
}

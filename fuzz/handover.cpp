// Feeds arbitrary bytes to the main window as the data of a second
// instance's hand-over record. Whatever becomes an event must be the program
// code followed by a file name without NUL and one ending NUL.

#include <appshell/MyApp.h>
#include <appshell/int_MyWin.h>

#include <corelib/RCallback.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class FuzzApp : public MyApp {
public:
    bool initApplication() override { return false; }
    void startApplication() override {}
    void quitApplication() override {}
    void exitApplication() override {}
    int_MyWin* createMainWindow() override { return nullptr; }
    MString getCompanyName() override { return "Fuzzfirma"; }
    MString getApplicationName() override { return "Spiel"; }
};

FuzzApp theApp;

// Checks each hand-over the translator lets through.
class Checker : public RBasic, public Linkable {
public:
    bool cb(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message != kMsgCopyData || !param)
            return false;
        auto* notify = static_cast<CopyDataNotify*>(param);
        const auto* payload = static_cast<const char*>(notify->buffer.getMem());
        auto size = static_cast<size_t>(notify->buffer.getSize());
        if (size == 0 || payload[size - 1] != '\0' || std::memchr(payload, '\0', size - 1) != nullptr)
            std::abort();
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Checker checker;
    static PRBasic<int_MyWin> translator = [] {
        auto* made = new int_MyWin(nullptr);
        made->producer.addCallback(RMemberCallback<Checker>::create(&checker, &Checker::cb));
        return made;
    }();
    COPYDATASTRUCT record{0xC000, static_cast<DWORD>(size), size ? const_cast<uint8_t*>(data) : nullptr};
    LRESULT result = 0;
    translator->OnWndMsg(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), &result);
    return 0;
}

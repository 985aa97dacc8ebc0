// Includes every umbrella header and links every library of the installed
// engine; its entry point comes from kulisse::main, which runs this
// application object.
#include <appshell/appshell.h>
#include <corelib/corelib.h>
#include <mediacore/mediacore.h>
#include <platform/platform.h>
#include <proseview/proseview.h>
#include <roomflow/roomflow.h>
#include <vaultfs/vaultfs.h>

#include <cstdio>

namespace {

class ConsumerApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        std::puts("consumer: kulisse found");
        PostQuitMessage(0);
        return TRUE;
    }
};

ConsumerApp theApp;

} // namespace

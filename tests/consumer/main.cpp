// Includes every umbrella header and links every library of the installed engine.
#include <appshell/appshell.h>
#include <corelib/corelib.h>
#include <mediacore/mediacore.h>
#include <platform/platform.h>
#include <proseview/proseview.h>
#include <roomflow/roomflow.h>
#include <vaultfs/vaultfs.h>

#include <cstdio>

int main()
{
    std::puts("consumer: kulisse found");
    return 0;
}

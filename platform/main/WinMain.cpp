// The program's entry point: runs the application object the game defines
// (InitInstance, Run, ExitInstance) and returns its exit code.
#include <platform/WinApp.h>

int main(int argc, char** argv)
{
    return platform::runApplication(argc, argv);
}

#include "WindowBackend.h"

#include <platform/VirtualScreen.h>

#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {

std::unique_ptr<WindowBackend> chooseBackend()
{
#ifdef KULISSE_HAVE_SDL
    const char* choice = std::getenv("KULISSE_BACKEND");
    if (choice == nullptr || std::strcmp(choice, "headless") != 0) {
        if (auto sdl = makeSdlBackend())
            return sdl;
    }
#endif
    return makeHeadlessBackend();
}

} // namespace

WindowBackend& windowBackend()
{
    // Never destroyed: windows of detached threads may outlive static destruction.
    static WindowBackend* backend = chooseBackend().release();
    return *backend;
}

} // namespace platform::detail

bool platform::headlessBackend()
{
    return std::strcmp(detail::windowBackend().name(), "headless") == 0;
}

// Owning pointers for what SDL hands out.
#pragma once

#include <SDL.h>

#include <memory>

namespace platform::detail {

// The pointer's type picks the overload at compile time, so one deleter serves all the aliases
// below; a new handle type needs its own overload here. unique_ptr skips the call for null.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    // SDL's text must go back to SDL's allocator, not to delete.
    void operator()(char* text) const { SDL_free(text); }
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlCursorPtr = std::unique_ptr<SDL_Cursor, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlTextPtr = std::unique_ptr<char, SdlDeleter>;
using RwStreamPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;

} // namespace platform::detail

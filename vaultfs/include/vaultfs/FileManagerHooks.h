// The file manager sits above disk files and zip archives but is called by
// them: a prefix change flushes its caches, and zip archive names are
// logical paths that it translates. It registers these two functions while
// it exists (and clears them when it goes), so the lower files need no link
// to it. Set and cleared on the main thread; read from any thread.
#pragma once

#include <corelib/MString.h>

namespace FileManagerHooks {

// The file manager's Flush.
using FlushFunction = bool (*)();
// translatealias followed by translatecdkey; an empty answer means the name
// cannot be reached (the medium wait was given up).
using TranslateFunction = MTempString (*)(char const* logicalPath);

void setFlush(FlushFunction function);
void setTranslate(TranslateFunction function);

// Runs Flush when a file manager registered one; false when none did.
bool flush();
// The translated name, or the name unchanged while no file manager is there.
MTempString translate(char const* logicalPath);

} // namespace FileManagerHooks

// The key record embedded in every tree node: the numeric key the tree is
// ordered by and the text it was made from.
#pragma once

#include <corelib/MString.h>

#include <cstdint>

class FileId {
public:
    int32_t key = 0;
    MString text;
};

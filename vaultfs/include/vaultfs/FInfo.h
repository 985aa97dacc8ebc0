// What a folder tells about one of its entries (IDirectory::getFileInfo).
// A plain record owned by the caller.
#pragma once

#include <corelib/MString.h>

#include <platform/CTime.h>

#include <cstdint>

struct FInfo {
    // Attribute bits. kPlain stands alone for an entry with no other
    // attribute; the others are summed.
    static constexpr uint32_t kPlain = 1;
    static constexpr uint32_t kArchive = 2;
    static constexpr uint32_t kTemporary = 4;
    static constexpr uint32_t kHidden = 8;
    static constexpr uint32_t kSystem = 16;
    static constexpr uint32_t kCompressed = 32;
    static constexpr uint32_t kFolder = 64;
    static constexpr uint32_t kReadOnly = 128;

    uint32_t length = 0;
    MString name;         // without folder
    MString path;         // the full path
    uint32_t attributes = 0;
    CTime time;           // the last change
};

// The numbers and texts of the animation file: big-endian numbers through the
// 68k helpers, texts as bytes ending in one zero byte. Reads never leave the
// current chunk, so a text without its zero byte fails at the chunk end.
#pragma once

#include <vaultfs/RiffFile.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>
#include <string>

namespace anim_detail {

inline int64_t bytesLeft(RiffFile& riff)
{
    return static_cast<int64_t>(riff.getLength()) - riff.getPos();
}

inline bool readS32(RiffFile& riff, int32_t& out)
{
    return riff.readLong68k(&out);
}

inline bool readU32(RiffFile& riff, uint32_t& out)
{
    return riff.readLong68k(&out);
}

inline bool readU16(RiffFile& riff, uint16_t& out)
{
    return riff.readWord68k(&out);
}

inline bool readText(RiffFile& riff, MString& out)
{
    std::string text;
    for (;;) {
        char c = 0;
        if (!riff.read(&c, 1))
            return false;
        if (c == 0)
            break;
        text.push_back(c);
    }
    out = MCString(text.data(), static_cast<int32_t>(text.size()));
    return true;
}

inline bool writeText(RiffFile& riff, const MCString& text)
{
    const char zero = 0;
    return (text.strLen() == 0 || riff.write(text.getStartAdr(), text.strLen())) && riff.write(&zero, 1);
}

} // namespace anim_detail

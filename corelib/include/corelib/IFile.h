// The one file abstraction of the engine: disk, memory, chunk, zip and
// container files all implement these nine operations, and every format reads
// and writes its fields through the byte-order helpers below.
//
// Intel helpers are little-endian (RIFF sizes, serialised values); the 68k
// helpers are big-endian (the engine's own chunk formats). Each helper makes
// exactly one read or write call. A file object belongs to one thread at a time.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class IFile : public RBasic {
public:
    // Origins of goPos; every other value fails and leaves the position alone.
    static constexpr uint16_t kFromStart = 0;
    static constexpr uint16_t kFromCurrent = 1;
    static constexpr uint16_t kFromEnd = 3;

    // A new, independent file over the same data, handed out with no
    // reference held (the caller takes the first), or null.
    virtual IFile* clone() = 0;
    virtual bool goPos(int32_t offset, uint16_t origin) = 0;
    // Both seek through goPos unless a file knows better.
    virtual bool goEnd() { return goPos(0, kFromEnd); }
    virtual bool goStart() { return goPos(0, kFromStart); }
    virtual int32_t getPos() = 0;
    virtual int32_t getLength() = 0;
    virtual bool isEof() = 0;
    // True only when all count bytes were transferred.
    virtual bool read(void* buffer, int32_t count) = 0;
    virtual bool write(void const* buffer, int32_t count) = 0;

    // Intel readers read straight into the caller's variable: after a failed
    // read it holds whatever the implementation's read left there.
    bool readWord(uint16_t* value);
    bool readWord(int16_t* value);
    bool readLong(uint32_t* value);
    bool readLong(int32_t* value);

    // 68k readers store the value only when the read succeeded.
    bool readWord68k(uint16_t* value);
    bool readWord68k(int16_t* value);
    bool readLong68k(uint32_t* value);
    bool readLong68k(int32_t* value);

    // Writers of the low 16 or all 32 bits.
    bool writeWord(int value);
    bool writeWord(uint16_t value);
    bool writeWord(int16_t value);
    bool writeLong(int32_t value);
    bool writeLong(uint32_t value);

    bool writeWord68k(int value);
    bool writeWord68k(uint16_t value);
    bool writeWord68k(int16_t value);
    bool writeLong68k(int32_t value);
    bool writeLong68k(uint32_t value);
};

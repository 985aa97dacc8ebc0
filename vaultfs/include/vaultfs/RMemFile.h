// A file over a block of memory: a scratch file that grows while it is
// written, a read-only view on memory someone else owns (external), a copy of
// a whole file or of a piece of one, and a blob inside a serializer stream.
//
// Owned memory grows in steps of 1024 bytes and is freed by clear and the
// destructor; external memory is never grown, written or freed. Seeks that
// leave 0..length are clamped to it and answer false. A memory file belongs
// to one thread at a time.
#pragma once

#include <corelib/IFile.h>
#include <corelib/ISerializable.h>

#include <cstdint>

class RSerializer;

class RMemFile : public IFile, public ISerializable {
public:
    RMemFile() = default;
    RMemFile(RMemFile const&) = delete;
    RMemFile& operator=(RMemFile const&) = delete;
    ~RMemFile() override { clear(); }

    // Frees owned memory (forgets external memory); all numbers 0, owned.
    void clear();
    // Capacity n rounded up to 1024 (0 frees the block). False for external
    // memory and a negative n (nothing changes), and when memory ran out (the
    // file is then empty). Length and position are cut to the new capacity.
    bool setMemLen(int32_t n);
    unsigned char* getMemPtr() { return memory; }
    // Views the caller's n bytes, which must outlive this file or the next
    // clear; reads and seeks only.
    bool setExternalMemory(unsigned char* memory, int32_t n);

    // The whole source, read from its start; the source is left at its end.
    bool readFromFile(IFile* source);
    // n bytes from the source's position. A block larger than what the source
    // has left is refused before anything is allocated.
    bool readFromFileBlock(IFile* source, int32_t n);
    // The content in one write at the target's position.
    bool writeToFile(IFile* target);

    // Same length and bytes; positions and capacities do not count.
    bool operator==(RMemFile const& other) const;
    bool operator!=(RMemFile const& other) const { return !(*this == other); }

    // The length as four little-endian bytes, then the content. Reading
    // grows the block only as the bytes arrive, so a hostile length cannot
    // allocate more than 64 KiB or twice what the stream really holds.
    bool serialize(RSerializer* serializer) override;

    // An owning copy with the same content and position, no reference held.
    IFile* clone() override;
    bool goPos(int32_t offset, uint16_t origin) override;
    int32_t getPos() override { return position; }
    int32_t getLength() override { return length; }
    bool isEof() override { return position == length; }
    // A short read copies what is left, moves to the end and answers false.
    bool read(void* buffer, int32_t n) override;
    bool write(void const* buffer, int32_t n) override;

protected:
    unsigned char* memory = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t position = 0;
    bool external = false;
};

/*
 * Reads and writes 16-bit and 32-bit integers in a fixed byte order on top of the file's raw read
 * and write. The plain methods use little-endian order, those ending in 68k big-endian order,
 * whatever the host's own order is. The overloads only select type, width and order and leave the
 * work to the shared helpers.
 */
#include <corelib/IFile.h>

#include <bit>
#include <cstddef>

namespace {

template <class T>
T fromLittleEndian(T value)
{
    // Only a big-endian host swaps: 0x1234 first gives 0x34, then 0x3412.
    if constexpr (std::endian::native == std::endian::big) {
        T swapped = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
        return swapped;
    }
    return value;
}

template <class T>
bool readIntel(IFile& file, T* value)
{
    // The bytes land directly in *value, so after a failed read its content depends on what read
    // left there.
    if (!file.read(value, sizeof(T)))
        return false;
    *value = fromLittleEndian(*value);
    return true;
}

// Assembles the value from bytes in file order, most significant first.
template <class T>
bool read68k(IFile& file, T* value)
{
    unsigned char bytes[sizeof(T)];
    // The bytes go to a buffer first, so a failed read leaves *value untouched.
    if (!file.read(bytes, sizeof(T)))
        return false;
    // Gathering in an unsigned value avoids sign trouble; the final cast restores the sign, so FF
    // FE read as int16_t is -2.
    uint32_t v = 0;
    for (unsigned char b : bytes)
        v = (v << 8) | b;
    *value = static_cast<T>(v);
    return true;
}

// The size must not exceed 4, the length of the buffer. For 0x1234 and size 2 the shifts are 0, 8
// in little-endian order (34 12) and 8, 0 in big-endian order (12 34).
bool writeBytes(IFile& file, uint32_t value, int size, bool bigEndian)
{
    unsigned char bytes[4];
    for (int i = 0; i < size; ++i) {
        int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[i] = static_cast<unsigned char>(value >> shift);
    }
    return file.write(bytes, size);
}

constexpr int kWordSize = sizeof(uint16_t);
constexpr int kLongSize = sizeof(uint32_t);

} // namespace

bool IFile::readWord(uint16_t* value) { return readIntel(*this, value); }
bool IFile::readWord(int16_t* value) { return readIntel(*this, value); }
bool IFile::readLong(uint32_t* value) { return readIntel(*this, value); }
bool IFile::readLong(int32_t* value) { return readIntel(*this, value); }

bool IFile::readWord68k(uint16_t* value) { return read68k(*this, value); }
bool IFile::readWord68k(int16_t* value) { return read68k(*this, value); }
bool IFile::readLong68k(uint32_t* value) { return read68k(*this, value); }
bool IFile::readLong68k(int32_t* value) { return read68k(*this, value); }

// Only the low 16 bits are written, without a range check: 70000 is stored as 4464.
bool IFile::writeWord(int value) { return writeBytes(*this, static_cast<uint32_t>(value), kWordSize, false); }
bool IFile::writeWord(uint16_t value) { return writeBytes(*this, value, kWordSize, false); }
bool IFile::writeWord(int16_t value) { return writeBytes(*this, static_cast<uint16_t>(value), kWordSize, false); }
bool IFile::writeLong(int32_t value) { return writeBytes(*this, static_cast<uint32_t>(value), kLongSize, false); }
bool IFile::writeLong(uint32_t value) { return writeBytes(*this, value, kLongSize, false); }

bool IFile::writeWord68k(int value) { return writeBytes(*this, static_cast<uint32_t>(value), kWordSize, true); }
bool IFile::writeWord68k(uint16_t value) { return writeBytes(*this, value, kWordSize, true); }
bool IFile::writeWord68k(int16_t value) { return writeBytes(*this, static_cast<uint16_t>(value), kWordSize, true); }
bool IFile::writeLong68k(int32_t value) { return writeBytes(*this, static_cast<uint32_t>(value), kLongSize, true); }
bool IFile::writeLong68k(uint32_t value) { return writeBytes(*this, value, kLongSize, true); }

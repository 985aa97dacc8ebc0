// Dictionary (LZW) compression of byte blocks into a bit stream, and a variant
// that first replaces 16-bit little-endian words by their differences. The
// result always lands in a heap block owned by the Compressor; a caller that
// takes it over with forgetMem() releases it with std::free. One object serves
// one thread at a time; separate objects may run in parallel.
//
// Stream layout: the uncompressed length (32-bit little-endian), the first code
// width (8) and the largest code width (15), then the codes packed most
// significant bit first with the last byte padded by zero bits. Codes grow from
// 8 to 15 bits; right after code 32768 has been defined both sides start again
// with an empty dictionary and 8-bit codes, without a signal in the stream. An
// empty block is the 4-byte length alone.
//
// The decoders read outside data: they stay inside the stream and the output
// on any input and answer false, leaving an empty buffer, for a corrupt or
// truncated stream. The output grows as it is decoded, so the length field is
// never trusted for an allocation.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class Compressor : public RBasic {
public:
    Compressor() = default;
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() override;

    void clearMem();
    // Hands the buffer to the caller (who frees it with std::free).
    void forgetMem();
    unsigned char* getMemPtr() const { return memPtr; }
    int32_t getLen() const { return len; }
    int32_t getRealLen() const { return realLen; }

    // Sets the used length and resizes the capacity to newLen rounded up to
    // a multiple of granularity (contents kept up to the smaller size). False
    // when memory runs out or the arguments are negative; nothing changes then.
    bool setLen(int32_t newLen, int32_t granularity);

    // Bit stream on the object's own buffer.
    void initBitstream(int32_t pos);
    // Appends the low n bits of value (1 <= n <= 25), most significant first.
    void writeBits(uint32_t value, int32_t n);
    void finishBitstream();
    // Answers the next n bits (1 <= n <= 24) of data; bytes at or past size
    // are never read and count as zero bits, which a caller notices through
    // bitstreamOverrun().
    uint32_t readExtBits(const unsigned char* data, int32_t size, int32_t n);
    bool bitstreamOverrun(int32_t size) const { return bytePos > size; }

    void compressZnBit(const unsigned char* data, int32_t size);
    bool decompressZnBit(const unsigned char* data, int32_t size);
    void compressZnBitDiff2(const unsigned char* data, int32_t size);
    bool decompressZnBitDiff2(const unsigned char* data, int32_t size);

private:
    // Decodes the codes after the header into the buffer; false when corrupt.
    bool decodeCodes(const unsigned char* data, int32_t size, int32_t outLength, int firstWidth, int maxWidth);
    // Makes room for the byte at bytePos; false when memory runs out.
    bool growForWrite();

    unsigned char* memPtr = nullptr;
    int32_t len = 0;
    int32_t realLen = 0;
    int32_t bytePos = 0;
    uint32_t bitBuffer = 0;
    int32_t bitCount = 0;
    bool writeFailed = false;
};

inline void Compressor::writeBits(uint32_t value, int32_t n)
{
    bitBuffer = (bitBuffer << n) | (value & ((1u << n) - 1u));
    bitCount += n;
    while (bitCount >= 8) {
        if (bytePos >= len && !growForWrite()) {
            bitCount = 0;
            return;
        }
        memPtr[bytePos++] = static_cast<unsigned char>(bitBuffer >> (bitCount - 8));
        bitCount -= 8;
    }
}

inline uint32_t Compressor::readExtBits(const unsigned char* data, int32_t size, int32_t n)
{
    while (bitCount < n) {
        bitBuffer = (bitBuffer << 8) | (bytePos < size ? data[bytePos] : 0u);
        ++bytePos;
        bitCount += 8;
    }
    bitCount -= n;
    return (bitBuffer >> bitCount) & ((1u << n) - 1u);
}

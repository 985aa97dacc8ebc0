/*
 * Packs bytes with a dictionary coder of the LZW family and unpacks them again, with a variant
 * that codes the differences of 16-bit words. A packed block that is not empty has a 4-byte
 * length, two bytes for the code widths and a stream of codes that grow from 8 to 15 bits before
 * the dictionary restarts. Encoder and decoder build the same dictionary in step, so a change to
 * when codes are defined or widths grow must be made in both. Each call replaces the object's
 * buffer, so the input must not lie in it.
 */
#include <corelib/Compressor.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kFirstWidth = 8;
constexpr int kMaxWidth = 15;
constexpr int32_t kHeaderSize = 6;
constexpr int32_t kLengthSize = 4;
constexpr int32_t kWriteGranularity = 0x4000;
// Codes run from 0 to 2^15; defining code 2^15 restarts the dictionary.
constexpr int32_t kDictionarySize = (1 << kMaxWidth) + 1;
// The most codes a run of 8- to 15-bit codes holds before it restarts.
constexpr int64_t kCodesPerRun = kDictionarySize - 256;

// The encoder's dictionary: a trie whose node number is its code. A phrase's
// extensions are the node's children, found by walking the sibling list.
class CompressTrie {
public:
    CompressTrie() { reset(); }

    // Feeds one byte; answers the code to write (with width() taken before
    // the call) or -1 when the phrase goes on.
    int32_t addByte(uint8_t c, int& widthOut)
    {
        // Only the first byte of a block gets here, since after a restart phrase is set again at
        // once.
        if (phrase < 0) {
            phrase = c;
            return -1;
        }
        int32_t child = nodes[phrase].firstChild;
        int32_t last = -1;
        while (child >= 0) {
            if (nodes[child].byte == c) {
                phrase = child;
                return -1;
            }
            last = child;
            child = nodes[child].nextSibling;
        }
        // For the bytes AAAA the second A defines 256 as AA and writes 65; the fourth defines 257
        // as AAA and writes 256.
        Node& added = nodes[nextCode];
        added = Node{-1, -1, c};
        if (last < 0)
            nodes[phrase].firstChild = nextCode;
        else
            nodes[last].nextSibling = nextCode;
        ++nextCode;
        const int32_t code = phrase;
        widthOut = width;
        // The decoder defines each code one step later, so the encoder widens one past the power
        // of two: defining 256 makes nextCode 257 and the following code 9 bits wide. The new
        // phrase must be set after a restart, because reset clears it.
        if (nextCode == (1 << width) + 1 && ++width > kMaxWidth)
            reset();
        phrase = c;
        return code;
    }

    // The pending phrase, ended at the end of the block.
    int32_t takePhrase(int& widthOut)
    {
        // At least one byte must have been fed, or this is -1; compressZnBit returns earlier for
        // empty input.
        const int32_t code = phrase;
        widthOut = width;
        phrase = -1;
        return code;
    }

private:
    struct Node {
        int32_t nextSibling;
        int32_t firstChild;
        uint8_t byte;
    };

    void reset()
    {
        // Higher nodes keep stale data until addByte writes them; no link leads to them before
        // that.
        for (int32_t i = 0; i < 256; ++i)
            nodes[i] = Node{-1, -1, static_cast<uint8_t>(i)};
        width = kFirstWidth;
        nextCode = 256;
        phrase = -1;
    }

    std::unique_ptr<Node[]> nodes{new Node[kDictionarySize]};
    int width = kFirstWidth;
    int32_t nextCode = 256;
    int32_t phrase = -1;
};

// The most bytes that `codeBits` bits of codes can expand to: every code has
// at least 8 bits, and the n-th code of a run is at most n bytes long.
int64_t largestExpansion(int64_t codeBits)
{
    // For 16 bits this is two codes and at most 1 + 2 = 3 bytes. decompressZnBit refuses a longer
    // stated length before it allocates output.
    const int64_t codes = codeBits / kFirstWidth;
    const int64_t runs = codes / kCodesPerRun;
    const int64_t rest = codes % kCodesPerRun;
    return runs * (kCodesPerRun * (kCodesPerRun + 1) / 2) + rest * (rest + 1) / 2;
}

void storeLength(unsigned char* out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    // Low byte first on every machine: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < kLengthSize; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t loadLength(const unsigned char* in)
{
    uint32_t v = 0;
    for (int i = 0; i < kLengthSize; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

uint16_t loadWord(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void storeWord(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

} // namespace

Compressor::~Compressor() { clearMem(); }

void Compressor::clearMem()
{
    std::free(memPtr);
    forgetMem();
}

// Drops the block without freeing it. Whoever still holds the pointer then owns it and must
// release it with std::free.
void Compressor::forgetMem()
{
    memPtr = nullptr;
    len = 0;
    realLen = 0;
}

bool Compressor::setLen(int32_t newLen, int32_t granularity)
{
    if (newLen < 0 || granularity < 1)
        return false;
    // Rounds up to a multiple of granularity, in 64 bits so that the sum cannot overflow: 16385
    // bytes in steps of 16384 give 32768.
    const int64_t capacity = (static_cast<int64_t>(newLen) + granularity - 1) / granularity * granularity;
    if (capacity > INT32_MAX)
        return false;
    if (capacity != realLen) {
        if (capacity == 0) {
            std::free(memPtr);
            memPtr = nullptr;
        } else {
            auto* resized = static_cast<unsigned char*>(std::realloc(memPtr, static_cast<size_t>(capacity)));
            // A failed realloc leaves the old block valid, so the object is unchanged here.
            if (!resized)
                return false;
            memPtr = resized;
        }
        realLen = static_cast<int32_t>(capacity);
    }
    len = newLen;
    return true;
}

bool Compressor::growForWrite()
{
    // len follows the write position, so after the last byte it is the packed size.
    if (bytePos < realLen) {
        len = bytePos + 1;
        return true;
    }
    if (bytePos < INT32_MAX && setLen(bytePos + 1, kWriteGranularity))
        return true;
    // The flag stays set until the next block starts, so compressZnBit can test it once at the
    // end.
    writeFailed = true;
    return false;
}

void Compressor::initBitstream(int32_t pos)
{
    bytePos = pos;
    bitBuffer = 0;
    bitCount = 0;
}

void Compressor::finishBitstream()
{
    if (bitCount != 0)
        writeBits(0, 8 - bitCount);
}

// Returns no status: a failure leaves len at 0, while even empty input yields 4 bytes.
void Compressor::compressZnBit(const unsigned char* data, int32_t size)
{
    size = std::max<int32_t>(size, 0);
    writeFailed = false;
    if (!setLen(size == 0 ? kLengthSize : kHeaderSize, kWriteGranularity)) {
        clearMem();
        return;
    }
    storeLength(memPtr, size);
    if (size == 0) {
        setLen(kLengthSize, 1);
        return;
    }
    memPtr[4] = kFirstWidth;
    memPtr[5] = kMaxWidth;
    initBitstream(kHeaderSize);

    CompressTrie trie;
    int width = kFirstWidth;
    for (int32_t i = 0; i < size; ++i) {
        const int32_t code = trie.addByte(data[i], width);
        if (code >= 0)
            writeBits(static_cast<uint32_t>(code), width);
    }
    const int32_t last = trie.takePhrase(width);
    writeBits(static_cast<uint32_t>(last), width);
    finishBitstream();
    if (writeFailed || !setLen(len, 1))
        clearMem();
}

bool Compressor::decompressZnBit(const unsigned char* data, int32_t size)
{
    if (!data || size < kLengthSize) {
        clearMem();
        return false;
    }
    const int32_t outLength = loadLength(data);
    if (outLength == 0) {
        setLen(0, 1);
        return true;
    }
    if (outLength < 0 || size < kHeaderSize
        || largestExpansion(static_cast<int64_t>(size - kHeaderSize) * 8) < outLength) {
        clearMem();
        return false;
    }
    const int firstWidth = data[4];
    const int maxWidth = data[5];
    // A smaller maxWidth only makes the restarts come earlier; a larger one would run past the
    // entries array.
    if (firstWidth != kFirstWidth || maxWidth > kMaxWidth
        || !decodeCodes(data, size, outLength, firstWidth, maxWidth)) {
        clearMem();
        return false;
    }
    return setLen(outLength, 1);
}

bool Compressor::decodeCodes(const unsigned char* data, int32_t size, int32_t outLength, int firstWidth, int maxWidth)
{
    // Each entry refers to the most recent complete copy of its phrase in the
    // output by offset, so the output may move while it grows.
    struct Entry {
        int32_t text;
        int32_t length;
        uint8_t lastByte;
    };
    std::unique_ptr<Entry[]> entries(new Entry[kDictionarySize]);
    for (int32_t i = 0; i < 256; ++i)
        entries[i] = Entry{0, 1, static_cast<uint8_t>(i)};

    // Starts small, so that a large stated length takes memory only as codes really fill it.
    if (!setLen(std::min(outLength, std::max<int32_t>(kWriteGranularity, size)), 1))
        return false;
    int width = firstWidth;
    int32_t nextCode = 1 << firstWidth;
    int32_t previous = -1;
    int32_t out = 0;
    initBitstream(kHeaderSize);
    while (out < outLength) {
        const auto code = static_cast<int32_t>(readExtBits(data, size, width));
        if (bitstreamOverrun(size))
            return false;
        // A known code other than the one being defined completes the
        // previous phrase with its own first byte, once it has been written.
        bool defineAfterCopy = false;
        // At the start and after a restart only the single bytes are defined.
        if (previous < 0) {
            if (code >= 256)
                return false;
        } else if (code > nextCode) {
            return false;
        } else if (code == nextCode) {
            // The encoder may use a code right after defining it, one step before it is known
            // here. The phrase is then the previous one plus its own first byte: in AAAA, 256
            // follows 65 and becomes AA.
            const Entry& p = entries[previous];
            entries[nextCode++] = Entry{p.text, p.length + 1, memPtr[p.text]};
        } else {
            defineAfterCopy = true;
        }
        Entry& phrase = entries[code];
        // Keeps out + length within outLength, so the sums below cannot overflow and outLength is
        // enough capacity.
        if (phrase.length > outLength - out)
            return false;
        if (out + phrase.length > realLen) {
            const int64_t grown = std::max<int64_t>(static_cast<int64_t>(realLen) * 2, out + phrase.length);
            if (!setLen(static_cast<int32_t>(std::min<int64_t>(grown, outLength)), 1))
                return false;
        }
        // Most phrases are short; a library call costs more than the copy.
        unsigned char* to = memPtr + out;
        // Taken only after the buffer may have moved. The prefix lies wholly before out, so the
        // ranges do not overlap, as memcpy requires.
        const unsigned char* from = memPtr + phrase.text;
        const int32_t prefix = phrase.length - 1;
        if (prefix <= 16) {
            for (int32_t i = 0; i < prefix; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, static_cast<size_t>(prefix));
        }
        to[prefix] = phrase.lastByte;
        phrase.text = out;
        if (defineAfterCopy) {
            const Entry& p = entries[previous];
            entries[nextCode++] = Entry{p.text, p.length + 1, memPtr[out]};
        }
        out += phrase.length;
        previous = code;
        // One below the encoder's limit because definitions lag by one code here; both sides thus
        // change width at the same code.
        if (nextCode == (1 << width) && ++width > maxWidth) {
            width = firstWidth;
            nextCode = 1 << firstWidth;
            previous = -1;
        }
    }
    return true;
}

void Compressor::compressZnBitDiff2(const unsigned char* data, int32_t size)
{
    size = std::max<int32_t>(size, 0);
    // The extra byte avoids malloc(0), which may return null without an error.
    std::unique_ptr<unsigned char, decltype(&std::free)> copy(
        static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1)), &std::free);
    if (!copy) {
        clearMem();
        return;
    }
    if (size > 0)
        std::memcpy(copy.get(), data, static_cast<size_t>(size));
    // Runs backwards so that each word loses its original left neighbour: 100, 102, 104 becomes
    // 100, 2, 2. The first word and an odd last byte stay as they are.
    for (int32_t i = size / 2 - 1; i >= 1; --i) {
        unsigned char* word = copy.get() + 2 * i;
        storeWord(word, static_cast<uint16_t>(loadWord(word) - loadWord(word - 2)));
    }
    compressZnBit(copy.get(), size);
}

bool Compressor::decompressZnBitDiff2(const unsigned char* data, int32_t size)
{
    if (!decompressZnBit(data, size))
        return false;
    const int32_t words = len / 2;
    // Runs forwards because each sum needs its left neighbour already restored; wrapping at 16
    // bits undoes any wrap of the subtraction.
    for (int32_t i = 1; i < words; ++i) {
        unsigned char* word = memPtr + 2 * i;
        storeWord(word, static_cast<uint16_t>(loadWord(word) + loadWord(word - 2)));
    }
    return true;
}

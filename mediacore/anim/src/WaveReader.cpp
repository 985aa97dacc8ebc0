/*
 * Loads a sound's format and sample bytes into plain vectors, going from file to form check to
 * chunks; a failed step ends the load with false.
 */
#include "WaveReader.h"

#include <algorithm>
#include <cstring>

namespace wave {

namespace {

constexpr int32_t kShortestFormat = 16;

// The current chunk's whole data, zero-filled up to `atLeast` bytes.
bool readChunk(RiffFile& riff, size_t atLeast, std::vector<uint8_t>& out)
{
    const int32_t length = riff.getLength();
    if (length < 0)
        return false;
    // With `atLeast` 18, a 16-byte chunk gets two zero bytes behind its data.
    out.assign(std::max(size_t(length), atLeast), 0);
    return length == 0 || riff.read(out.data(), length);
}

} // namespace

WAVEFORMATEX headerOf(const std::vector<uint8_t>& format)
{
    // Copying the shorter of both sizes into a zeroed header keeps a short block from being read
    // past its end.
    WAVEFORMATEX header{};
    std::memcpy(&header, format.data(), std::min(format.size(), sizeof header));
    return header;
}

bool readChunks(RiffFile& riff, Chunks& out)
{
    if (!riff.goHead("fmt ") || riff.getLength() < kShortestFormat ||
        !readChunk(riff, sizeof(WAVEFORMATEX), out.format))
        return false;
    return riff.goHead("data") && readChunk(riff, 0, out.data);
}

bool isWaveForm(RiffFile& riff) { return std::strcmp(riff.getChunkName().getStr(), "WAVE") == 0; }

bool readFile(IFile* file, Chunks& out)
{
    RiffFile riff;
    return file && riff.readRiff(file) && isWaveForm(riff) && riff.goDown() && readChunks(riff, out);
}

} // namespace wave

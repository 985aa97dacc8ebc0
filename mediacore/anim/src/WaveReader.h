// The one reader of RIFF "WAVE" sounds: the static sound, the sound object
// and the stream tracks read their "fmt " and "data" chunks here. The chunk
// file bounds every chunk by the file, so the blocks never hold more than
// the file does.
#pragma once

#include <vaultfs/RiffFile.h>

#include <platform/DirectSound.h>

#include <cstdint>
#include <vector>

namespace wave {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagMuLaw = 7;

struct Chunks {
    // The "fmt " chunk as stored, zero-filled to at least the 18 bytes of a
    // WAVEFORMATEX.
    std::vector<uint8_t> format;
    std::vector<uint8_t> data;
};

// The first 18 bytes of a format block.
WAVEFORMATEX headerOf(const std::vector<uint8_t>& format);

// The opened chunk file's form is "WAVE" (case-sensitive).
bool isWaveForm(RiffFile& riff);

// Inside an entered "WAVE" form: "fmt " (16 bytes or more) and "data".
bool readChunks(RiffFile& riff, Chunks& out);

// A whole "WAVE" file from the file's start.
bool readFile(IFile* file, Chunks& out);

} // namespace wave

// Decodes a whole sound file into PCM samples as the sound device takes
// them: RIFF "WAVE" PCM (8- and 16-bit) as stored, G.711 mu-law expanded to
// 16 bits, and Ogg Vorbis through libvorbisfile as 16-bit little-endian
// samples of the first link's rate and channels. The file is read from its
// start; a chunk of another file serves as well. Used by the sound object on
// the thread that opens it.
#pragma once

#include <corelib/IFile.h>

#include <platform/DirectSound.h>

#include <cstdint>
#include <vector>

struct DecodedSound {
    WAVEFORMATEX format{};  // PCM: tag 1, 8 or 16 bits
    std::vector<uint8_t> samples;
};

// The largest decoded sound, checked before anything is allocated.
constexpr uint64_t kMaxDecodedSoundBytes = uint64_t{256} << 20;

// False for anything else, for damaged files and for sounds the device
// cannot play (more than two channels).
bool decodeSound(IFile* file, DecodedSound& out);
// The file begins with an Ogg page ("OggS"); it is left at its start.
bool startsWithOgg(IFile* file);
bool decodeVorbis(IFile* file, DecodedSound& out);
// The length in milliseconds of an Ogg Vorbis file, without decoding it: a
// "Length:" comment in decimal milliseconds, else the stream's own length
// (whole milliseconds, truncated).
bool vorbisLengthMs(IFile* file, int32_t& out);

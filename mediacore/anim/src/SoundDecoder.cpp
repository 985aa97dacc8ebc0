/*
 * Turns a sound file into PCM samples and their format, choosing the Ogg or wave decoder by the
 * first four bytes and not by a file name.
 */
#include "MuLaw.h"
#include "WaveReader.h"

#include <mediacore/SoundDecoder.h>

#include <cstring>

namespace {

bool decodeWave(IFile* file, DecodedSound& out)
{
    wave::Chunks chunks;
    if (!wave::readFile(file, chunks))
        return false;
    WAVEFORMATEX format = wave::headerOf(chunks.format);
    // The result is plain PCM, which has no extra format bytes.
    format.cbSize = 0;
    if (format.wFormatTag == wave::kTagPcm) {
        out.format = format;
        out.samples = std::move(chunks.data);
        return true;
    }
    if (format.wFormatTag != wave::kTagMuLaw || format.nChannels == 0)
        return false;
    // Mu-law grows from one byte to two per sample: 8000 Hz mono gets block size 2 and 16000 bytes
    // per second.
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * format.nChannels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    out.format = format;
    out.samples.resize(2 * chunks.data.size());
    for (size_t i = 0; i < chunks.data.size(); ++i) {
        const auto linear = static_cast<uint16_t>(mulaw::kTable[chunks.data[i]]);
        // Low byte first: 0x1234 is stored as 0x34, 0x12.
        out.samples[2 * i] = static_cast<uint8_t>(linear);
        out.samples[2 * i + 1] = static_cast<uint8_t>(linear >> 8);
    }
    return true;
}

} // namespace

bool startsWithOgg(IFile* file)
{
    char magic[4] = {};
    const bool ogg = file->goStart() && file->read(magic, 4) && std::memcmp(magic, "OggS", 4) == 0;
    // Rewinds for the decoder that follows.
    file->goStart();
    return ogg;
}

bool decodeSound(IFile* file, DecodedSound& out)
{
    if (!file)
        return false;
    return startsWithOgg(file) ? decodeVorbis(file, out) : decodeWave(file, out);
}

// A whole sound held in memory and in one buffer of the sound device. It
// reads and writes RIFF "WAVE" files (PCM, and G.711 mu-law, expanded to
// 16 bits in the buffer), keeps a copy of the file it was loaded from to
// write it back unchanged, plays once or in a loop from a position in
// milliseconds and mixes its samples into a caller's buffer. An Ogg file
// loads as true but leaves the sound empty. All static sounds share the
// sound system's device. Used on the thread that runs the idle step.
//
// Where the behaviour was left open or mended:
// - the kept copy is replaced only by a load that succeeds, and stays until
//   the next one;
// - saving by name goes through RSaveFile, so a failed save keeps the old file;
// - createSound answers false (and closes) when the buffer cannot be locked;
// - mixExportSound mixes 8-bit PCM only into 8 bits, 16-bit PCM and mu-law
//   only into 16 bits; 8-bit samples are mixed around their centre 128.
#pragma once

#include <mediacore/IPlayable.h>

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <platform/DirectSound.h>

#include <cstdint>
#include <vector>

class RSoundStatic : public RDListElem, public IPlayable {
public:
    RSoundStatic();
    ~RSoundStatic() override;

    // The disk file of that name.
    bool loadSound(MCString const& name);
    bool loadSound(IFile* file);
    // "fmt " and "data" of an entered "WAVE" form; fills the buffer.
    bool loadRiff(RiffFile* riff);
    bool saveSound(MCString const& name);
    // The kept copy, or a new RIFF "WAVE" file.
    bool saveSound(IFile* file);
    bool writeRiff(RiffFile* riff);
    // A PCM sound from raw samples; false for any zero argument (nothing changes).
    bool createSound(unsigned char* samples, int32_t length, int32_t rate, int32_t channels, int32_t bytesPerSample);
    // Adds the samples, divided by `divisor`, into `target` of `count` bytes.
    bool mixExportSound(unsigned char* target, int32_t count, int32_t rate, int32_t channels, int32_t bytesPerSample,
                        int divisor);
    void close();

    void play() override;
    void loop();
    // The argument is not used.
    void stop(bool silent) override;
    void setPos(int32_t ms) override;
    // Milliseconds played, -1 without a buffer.
    int32_t getPos() override;
    bool isPlaying() override;
    int32_t getLength() override;
    // Decibels: 0 is full volume, negative is quieter.
    void setVolume(float decibels);
    void pause() override {}
    void resume() override {}

    const MString& getType() const { return m_type; }
    const std::vector<uint8_t>& getFormat() const { return m_format; }
    const std::vector<uint8_t>& getData() const { return m_data; }
    bool isMuLaw() const { return m_muLaw; }
    int32_t getRate() const { return m_rate; }
    int32_t getChannels() const { return m_channels; }
    int32_t getBytesPerSample() const { return m_bytesPerSample; }
    IDirectSoundBuffer* getBuffer() const { return m_buffer; }
    RMemFile* getKeptCopy() const { return m_keptCopy; }

private:
    // Creates and fills the buffer from the format block and the data.
    bool makeBuffer();
    void start(DWORD flags);
    int64_t offsetOf(int32_t ms) const;
    void showConversionError(int32_t rate, int32_t channels, int32_t bytesPerSample) const;

    PCom<IDirectSoundBuffer> m_buffer;
    std::vector<uint8_t> m_format;  // WAVEFORMATEX layout, at least 18 bytes
    std::vector<uint8_t> m_data;    // as stored: mu-law stays compressed here
    bool m_muLaw = false;
    MString m_type;
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    int32_t m_bytesPerSample = 0;
    int32_t m_pos = 0;
    PRBasic<RMemFile> m_keptCopy;
};

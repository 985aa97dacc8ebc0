// Sound files and listeners for the sound tests: RIFF "WAVE" bytes built
// field by field, memory files over them, and a recorder of the playback
// messages a playable posts.
#pragma once

#include <mediacore/IPlayable.h>
#include <mediacore/PlayNotify.h>

#include <vaultfs/RMemFile.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

struct WaveSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t formatLength = 16;  // bytes of the "fmt " chunk
    std::vector<uint8_t> data;
};

inline void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void putId(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

inline std::vector<uint8_t> waveBytes(const WaveSpec& spec)
{
    std::vector<uint8_t> fmt;
    const uint32_t align = spec.channels * ((spec.bits + 7) / 8);
    put16(fmt, spec.tag);
    put16(fmt, spec.channels);
    put32(fmt, spec.rate);
    put32(fmt, spec.rate * align);
    put16(fmt, align);
    put16(fmt, spec.bits);
    fmt.resize(spec.formatLength, 0);
    std::vector<uint8_t> body;
    putId(body, "WAVE");
    putId(body, "fmt ");
    put32(body, static_cast<uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (fmt.size() % 2 != 0)
        body.push_back(0);
    putId(body, "data");
    put32(body, static_cast<uint32_t>(spec.data.size()));
    body.insert(body.end(), spec.data.begin(), spec.data.end());
    if (spec.data.size() % 2 != 0)
        body.push_back(0);
    std::vector<uint8_t> file;
    putId(file, "RIFF");
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// 16-bit samples as little-endian bytes.
inline std::vector<uint8_t> bytesOf(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A memory file holding `bytes`, at its start, with no reference held.
inline RMemFile* memFile(const std::vector<uint8_t>& bytes)
{
    auto* file = new RMemFile;
    if (!bytes.empty())
        file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->goStart();
    return file;
}

inline std::vector<uint8_t> contentOf(RMemFile& file)
{
    return std::vector<uint8_t>(file.getMemPtr(), file.getMemPtr() + file.getLength());
}

// Records the messages delivered on a playable's producer.
class PlayRecorder : public Linkable {
public:
    explicit PlayRecorder(IPlayable& playable)
    {
        playable.producer.addCallback(RMemberCallback<PlayRecorder>::create(this, &PlayRecorder::onEvent));
    }

    std::vector<uint32_t> messages;
    std::vector<RBasic*> senders;

private:
    bool onEvent(int32_t&, uint32_t message, RBasic* param, void*)
    {
        messages.push_back(message);
        auto* notify = dynamic_cast<PlayNotify*>(param);
        senders.push_back(notify ? notify->sender : nullptr);
        return false;
    }
};

} // namespace soundtest

// Bytes of anim control files for the control tests: the header, clip and
// sound tracks of the form "ANC2" and the chunks of the old form "ANCT"
// (whose numbers after the version are little-endian).
#pragma once

#include "AnimTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace animtest {

inline Bytes ancHeader(uint16_t version, int32_t x, int32_t y, const std::string& text1, const std::string& text2)
{
    Bytes body;
    body.be16(version).be32(static_cast<uint32_t>(x)).be32(static_cast<uint32_t>(y)).text(text1);
    if (version >= 2)
        body.text(text2);
    return Bytes().chunk("ANCH", body);
}

// A whole "ANC2" file: a version 1 header at (0, 0) without texts, then the tracks.
inline Bytes controlFile(const Bytes& tracks)
{
    return Bytes::riff("ANC2", Bytes().raw(ancHeader(1, 0, 0, "", "").data).raw(tracks.data));
}

struct ClipRecord {
    int32_t start, end, moveStart, moveEnd, firstFrame, lastFrame;
    std::string path, startState, text, endState;
};

inline Bytes clipRecord(const ClipRecord& r)
{
    Bytes b;
    for (const int32_t v : {r.start, r.end, r.moveStart, r.moveEnd, r.firstFrame, r.lastFrame})
        b.be32(static_cast<uint32_t>(v));
    return b.text(r.path).text(r.startState).text(r.text).text(r.endState);
}

inline Bytes trackHeader(const std::string& name, uint16_t version = 1)
{
    return Bytes().chunk("TRKH", Bytes().be16(version).text(name));
}

inline Bytes clipTrack(const std::string& name, const std::vector<ClipRecord>& records)
{
    Bytes data;
    data.be32(static_cast<uint32_t>(records.size()));
    for (const ClipRecord& r : records)
        data.raw(clipRecord(r).data);
    return Bytes().list("TRKN", Bytes().raw(trackHeader(name).data).chunk("TRKD", data));
}

struct SoundRecord {
    int32_t start;
    std::string name;
    std::vector<uint8_t> file;
};

inline Bytes soundTrack(const std::string& name, const std::vector<SoundRecord>& records)
{
    Bytes elems;
    for (const SoundRecord& r : records)
        elems.chunk("SDTA", Bytes().be32(static_cast<uint32_t>(r.start)).text(r.name))
            .chunk("FILE", Bytes().raw(r.file));
    return Bytes().list("TRKS", Bytes().raw(trackHeader(name).data).list("TRKD", elems));
}

struct OldRecord {
    std::string text;
    int32_t start, end, moveStart, moveEnd, firstFrame, lastFrame;
    uint16_t track;
};

// "DATA" of the old form; x and y are written with version 2.
inline Bytes oldData(uint16_t version, uint16_t trackCount, const std::vector<OldRecord>& records, int32_t x = 0,
                     int32_t y = 0)
{
    Bytes b;
    b.be16(version).le16(trackCount).le32(static_cast<uint32_t>(records.size()));
    for (const OldRecord& r : records) {
        b.text(r.text);
        for (const int32_t v : {r.start, r.end, r.moveStart, r.moveEnd, r.firstFrame, r.lastFrame})
            b.le32(static_cast<uint32_t>(v));
        b.le16(r.track).le16(0xBEEF);
    }
    if (version == 2)
        b.le32(static_cast<uint32_t>(x)).le32(static_cast<uint32_t>(y));
    return Bytes().chunk("DATA", b);
}

inline Bytes oldFile(const std::string& soundName, const std::string& headerText)
{
    return Bytes().chunk("FILE", Bytes().text(soundName).text(headerText));
}

} // namespace animtest

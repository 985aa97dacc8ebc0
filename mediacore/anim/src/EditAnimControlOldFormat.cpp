// The old form "ANCT" of the control file: clip tracks in one "DATA" chunk,
// whose numbers after the big-endian version are little-endian, and the
// name of one sound beside the file in "FILE".
#include <mediacore/EditAnimControl.h>

#include "AniChunks.h"

#include <mediacore/EditAnimTrackNorm.h>
#include <mediacore/EditAnimTrackSound.h>

#include <vaultfs/RiffFile.h>

#include <cstring>
#include <vector>

using namespace anim_detail;

namespace {

// The least bytes of an element record: an empty text, six numbers, two words.
constexpr int32_t kMinOldRecordBytes = 1 + 6 * 4 + 2 * 2;
// Elements shorter than this are dropped.
constexpr int64_t kMinElementLength = 40;

struct OldRecord {
    MString text;
    ClipElementTiming timing;
    uint16_t track = 0;
};

bool readOldRecord(RiffFile& riff, OldRecord& r)
{
    ClipElementTiming& t = r.timing;
    uint16_t reserved = 0;
    return readText(riff, r.text) && riff.readLong(&t.start) && riff.readLong(&t.end) &&
           riff.readLong(&t.moveStart) && riff.readLong(&t.moveEnd) && riff.readLong(&t.firstFrame) &&
           riff.readLong(&t.lastFrame) && riff.readWord(&r.track) && riff.readWord(&reserved);
}

bool isPlausible(const ClipElementTiming& t)
{
    return int64_t{t.end} >= t.start + kMinElementLength && t.start <= t.moveStart && t.moveStart <= t.moveEnd &&
           t.moveEnd <= t.end;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// A name taken from the file may only reach files at or below the control
// file's folder: no drive, no leading separator, no ".." part.
bool isRelativeName(const MString& name)
{
    const char* s = name.getStr();
    const int32_t n = name.strLen();
    if (n == 0 || isSeparator(s[0]) || std::memchr(s, ':', static_cast<size_t>(n)))
        return false;
    int32_t partStart = 0;
    for (int32_t i = 0; i <= n; ++i) {
        if (i < n && !isSeparator(s[i]))
            continue;
        if (i - partStart == 2 && s[partStart] == '.' && s[partStart + 1] == '.')
            return false;
        partStart = i + 1;
    }
    return true;
}

// The control file's folder (up to and including its last backslash) and the name.
MString besideFile(const MCString& filePath, const MString& name)
{
    const char* s = filePath.getStartAdr();
    int32_t cut = filePath.strLen();
    while (cut > 0 && s[cut - 1] != '\\')
        --cut;
    MString path(MCString(s, cut));
    path += name;
    return path;
}

} // namespace

bool EditAnimControl::loadOldFormat(RiffFile* riff, MCString const& path)
{
    uint16_t version = 0;
    if (!riff || !riff->goHead(MCString("DATA")) || !readU16(*riff, version))
        return false;
    if (version != 1 && version != 2) {
        EMSG("unsupported DATA version %d", version);
        return false;
    }
    uint16_t trackCount = 0;
    if (!riff->readWord(&trackCount) || trackCount == 0)
        return false;
    // Borrowed: the control's track list holds them.
    std::vector<EditAnimTrackNorm*> clipTracks;
    for (int32_t i = 1; i <= trackCount; ++i) {
        PRBasic<AnimTrack> track = newNormTrack();
        track->setName(MString().printf("Track %d", i));
        addTrack(track);
        clipTracks.push_back(static_cast<EditAnimTrackNorm*>(static_cast<AnimTrack*>(track)));
    }

    int32_t count = 0;
    if (!riff->readLong(&count) || count < 0 || count > bytesLeft(*riff) / kMinOldRecordBytes)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        OldRecord record;
        if (!readOldRecord(*riff, record))
            return false;
        if (!isPlausible(record.timing))
            continue;
        EditAnimTrackNorm* track = clipTracks[record.track < clipTracks.size() ? record.track : 0];
        NormTrackElem* elem = track->newElem();
        elem->setText(record.text);
        elem->setTiming(record.timing);
    }
    // Once per track after all records: the range comes out the same as
    // after each one, in linear time.
    for (EditAnimTrackNorm* track : clipTracks)
        track->updateElem();

    if (version == 2) {
        int32_t x = 0;
        int32_t y = 0;
        if (!riff->readLong(&x) || !riff->readLong(&y))
            return false;
        offset = MSPoint(x, y);
    }

    MString soundName;
    MString text;
    if (!riff->goHead(MCString("FILE")) || !readText(*riff, soundName) || !readText(*riff, text))
        return false;
    headerText1 += text;
    if (soundName.strLen() == 0)
        return true;

    PRBasic<AnimTrack> track = newSoundTrack();
    track->setName(MCString("Soundtrack"));
    addTrack(track);
    auto* soundTrack = static_cast<EditAnimTrackSound*>(static_cast<AnimTrack*>(track));
    SoundTrackElem* elem = soundTrack->newElem();
    const MString soundPath = besideFile(path, soundName);
    // A sound that cannot be loaded, or may not be, leaves the track empty.
    if (!isRelativeName(soundName) || !elem->getSound().loadSound(soundPath)) {
        soundTrack->removeElem(elem);
        return true;
    }
    elem->setName(soundPath);
    elem->soundchanged();
    elem->setStart(0);
    soundTrack->updateElem();
    return true;
}

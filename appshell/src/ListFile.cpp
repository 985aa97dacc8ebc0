/*
 * Reads a RIFF form of type MLST: open checks the LSTH header and counts the FLST chunks, and
 * getEntryName then fetches one entry's text by a position counted from 1. Both move the same
 * RiffFile cursor, and entryAt notes which FLST it stands on, with 0 for unknown, so code that
 * moves the cursor must keep entryAt in step.
 */
#include <appshell/ListFile.h>

#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kSupportedVersion = 1;

bool isChunk(RiffFile& riff, char const* id)
{
    return std::strcmp(riff.getChunkName().getStr(), id) == 0;
}

} // namespace

ListFile::Kind ListFile::open(IFile* file)
{
    riff = new RiffFile;
    count = 0;
    if (!file || !riff->readRiff(file) || !isChunk(*riff, "MLST")) {
        // Without a reader getEntryName answers with an empty name, and the rewound file can be
        // tried as another format.
        riff = nullptr;
        if (file)
            file->goStart();
        return Kind::NotAList;
    }
    version = 0;
    if (!riff->goDown() || !riff->goHead("LSTH") || !riff->readWord68k(&version) ||
        !riff->read(settings, kSettingCount) || !riff->readLong68k(&value))
        return Kind::Unsupported;
    if (version != kSupportedVersion)
        return Kind::Unsupported;
    count = countEntries();
    // Counting has moved the cursor, so 0 sends the first lookup back to the head.
    entryAt = 0;
    return Kind::Supported;
}

int32_t ListFile::countEntries()
{
    int32_t found = 0;
    if (riff->goHead("FLST")) {
        do
            ++found;
        while (riff->goNext("FLST"));
    }
    return found;
}

MString ListFile::getEntryName(int32_t position)
{
    if (!riff || position < 1 || position > count)
        return {};
    // Entries are reached from the one the walk stands on, so reading them
    // in order walks the list once.
    if (entryAt == 0 || position < entryAt) {
        entryAt = riff->goHead("FLST") ? 1 : 0;
        if (entryAt == 0)
            return {};
    }
    while (entryAt < position) {
        if (!riff->goNext("FLST")) {
            entryAt = 0;
            return {};
        }
        ++entryAt;
    }
    if (!riff->goDown())
        return {};
    MString name;
    if (isChunk(*riff, "FILE") || riff->goNext("FILE")) {
        const int32_t length = riff->getLength();
        auto text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
        if (length == 0 || riff->read(text.get(), length)) {
            text[static_cast<size_t>(length)] = '\0';
            name = text.get();
        }
    }
    // The walk's goNext needs the cursor back on the FLST level.
    if (!riff->goUp())
        entryAt = 0;
    return name;
}

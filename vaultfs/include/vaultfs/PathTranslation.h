// How a logical path becomes a disk path, in three layers: the update table
// "Changes.dat" replaces a whole path prefix, an alias replaces a leading
// alias name by a folder, and a key ("SAVE:Anna.sav", "CD1:\Data") is
// replaced by a folder of the installation or the root of the medium that
// carries it. The file manager is a PathTranslation; other code calls
// translatealias and translatecdkey directly when it needs a disk path.
// Used from the thread that runs the idle step.
//
// "Changes.dat" is outside data (UpdateTable below). Where a translated key
// meets a folder, the folder's trailing backslash and the rest's leading one
// are written once ("SAVE:\a.sav" gives "<save folder>a.sav").
//
// The medium wait: a medium key that no present drive carries sends
// kMsgMediumRequest (0x40102402) with a MediumRequest on the medium-request
// producer, then every 50 ms of the platform clock kMsgMediumWaiting
// (0x40102404) and searches the drives again, and kMsgMediumFound
// (0x40102403) once the medium is there. The wait is given up, and
// translatecdkey answers the empty string (so the open that asked fails),
// when there is no producer, when a send answers false (no callback handled
// it), or when a handler sets the result slot to -1. A handler that answers
// true and leaves the result alone keeps the wait going; the host asks the
// user and rescans (RFAccess::rescan) meanwhile.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnArray.h>

#include <cstdint>
#include <vector>

constexpr uint32_t kMsgMediumRequest = 0x40102402;
constexpr uint32_t kMsgMediumFound = 0x40102403;
constexpr uint32_t kMsgMediumWaiting = 0x40102404;

// The parameter of the three medium events: the medium key wanted.
class MediumRequest : public RBasic {
public:
    explicit MediumRequest(MCString const& key) : key(key) {}

    MString key;
};

// The prefix table of "Changes.dat": lines of a key, '=' and a value, both
// trimmed of blanks, tabs and a carriage return. Empty lines, lines beginning
// with "//", lines without '=' and lines with an empty key are skipped; a key
// that repeats (without regard to case) replaces the earlier entry. Of the
// keys that begin a path, the longest wins, found by bisection.
class UpdateTable {
public:
    // Larger files are not read at all.
    static constexpr int32_t kMaxFileBytes = 1 << 20;

    // Rebuilds the table from a file's text.
    void parse(MCString const& text);
    void clear() { entries.clear(); }
    int32_t getCount() const { return static_cast<int32_t>(entries.size()); }
    // The path with its longest matching key replaced by the key's value, or
    // unchanged.
    MString translate(MCString const& path) const;

private:
    struct Entry {
        MString key;
        MString value;
    };
    // The entry with the longest key that begins `path`, or null.
    Entry const* longestPrefix(MCString const& path) const;

    std::vector<Entry> entries; // sorted by key without regard to case
};

// One alias: a name and the folder it stands for.
class AliasRecord : public RBasic {
public:
    AliasRecord(MCString const& alias, MCString const& target) : alias(alias), target(target) {}

    MString alias;
    MString target;
};

class PathTranslation {
public:
    // The three folders end in a backslash; the producer is not owned.
    PathTranslation(char const* saveFolder, char const* mediumFolder, char const* programFolder,
                    CBProducer* mediumRequests);
    virtual ~PathTranslation() = default;

    // Reads "Changes.dat" from `folder` as a disk file; a missing, unreadable
    // or oversized file leaves the table empty.
    void setUpdatePath(MCString const& folder);

    bool addAlias(MCString const& alias, MCString const& target);
    bool removeAlias(MCString const& alias);
    bool removeAllAlias();
    // The target translatealias would use for `alias`, or "\xA7noentry\xA7".
    MString getAlias(MCString const& alias);
    // The text before the first ':', or the whole path without one.
    static MString getCDkey(MCString const& path);

    // Update table, then the first alias whose name begins the path (ending
    // there or followed by a backslash), preferring among those with that
    // name the first whose target's key is on a present medium.
    MString translatealias(MString path);
    // LOCAL, SAVE, the medium folder itself and PROG name installation
    // folders; any other key at index 2 or later is a medium key (see the
    // medium wait above); a path without a key comes back unchanged.
    MString translatecdkey(MString path);

protected:
    CBProducer* mediumRequests;
    ZnArray<AliasRecord> aliases;
    MString saveFolder;
    MString programFolder;
    MString mediumFolder;
    MString updateFolder;
    MString updateFile;
    UpdateTable updateTable;

private:
    // The alias record translatealias chooses for `path`, or null.
    AliasRecord* chooseAlias(MCString const& path, bool wholeName);
    // The root of the present medium carrying `key`, or empty.
    static MString mediumRoot(MCString const& key);
    // Waits for the medium as described above; its root, or empty.
    MString waitForMedium(MCString const& key);
};

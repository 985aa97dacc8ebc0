// List files name a set of alternative files: asking for the list instead of
// a file yields one of its entries, in turn or at random, and the entry
// chosen last is remembered in an integer variable of globalVariables named
// by the list's name exactly as passed. Used on the thread of the idle step.
//
// A list file is a chunk file of form "MLST": a chunk "LSTH" (a 16-bit
// big-endian version, which must be 1, five setting bytes and a 32-bit
// big-endian integer), then one list "FLST" per entry, in order, each holding
// a chunk "FILE".
//
// Choices where the format and behaviour were left open:
// - "FILE" holds the entry's logical path as text, up to a NUL or the end of
//   the chunk; the entry's file is opened through the file manager with it.
//   An entry without a "FILE" chunk, or whose file cannot be opened, gives no
//   file.
// - Setting byte 0 chooses the order: 0 in turn, any other value at random.
//   Byte 1 (from the format) puts a new position variable in the persistent
//   storage when it is not 0, else in the plain one. Bytes 2 to 4 and the
//   integer are read and not used.
// - Positions count entries from 1; 0 means none chosen yet, so a new or
//   reset list starts with its first entry. In turn, the entry after the
//   last one is the first again. At random, entry rand() % count + 1.
//   A remembered value outside 0 .. count counts as 0.
// - ZnListAccess(name, position, remember) returns the entry at that
//   position (null outside 1 .. count) and, with remember, stores it as the
//   remembered position.
// - Without globalVariables nothing is remembered: each call chooses as if
//   the list were new.
// - ZnListAccessWouldReturnFile answers for the entry the next call would
//   take in turn; for a random list, true only when every entry opens.
// - Files are handed out as the file manager hands them out, with no
//   reference held. ZnListAccess(file, name) holds the file given while it
//   reads; when it returns an entry instead, a file nobody else holds is let
//   go.
#pragma once

#include <vaultfs/RiffFile.h>

#include <corelib/IFile.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <cstdint>

// The reader of one list file's header and entries.
class ListFile {
public:
    enum class Kind {
        NotAList,     // not a chunk file, or of another form than "MLST"
        Supported,    // version 1
        Unsupported,  // another version, or no readable "LSTH"
    };

    static constexpr int32_t kSettingCount = 5;

    // Reads the form and the header of a file the caller holds; the reader
    // holds it too while it reads a list. After NotAList the file stands at
    // its start again.
    Kind open(IFile* file);

    uint16_t getVersion() const { return version; }
    bool isRandom() const { return settings[0] != 0; }
    bool isPersistent() const { return settings[1] != 0; }
    // The number of "FLST" lists.
    int32_t getCount() const { return count; }
    // The text of the "FILE" chunk of entry `position` (1 .. count); empty
    // when it has none. Asking in rising order walks the file once.
    MString getEntryName(int32_t position);

private:
    int32_t countEntries();

    PRBasic<RiffFile> riff;
    uint16_t version = 0;
    uint8_t settings[kSettingCount] = {};
    int32_t value = 0;
    int32_t count = 0;
    // The entry the walk stands on (from 1), 0 when it stands elsewhere.
    int32_t entryAt = 0;
};

// The named file (through globalFileManagement), or, when it is a list file,
// the file of the entry chosen next; null when nothing can be opened.
IFile* ZnListAccess(MCString const& name);
// The entry at `position` of the named list; with `remember` it becomes the
// remembered position.
IFile* ZnListAccess(MCString const& name, int32_t position, bool remember);
// The same choice as the first form on a file already opened; `name` names
// the position variable.
IFile* ZnListAccess(IFile* file, MCString const& name);
// The position remembered for the list (0 when none).
int32_t ZnListAccessGetPos(MCString const& name);
// Sets the remembered position back to the start.
void ZnListAccessReset(MCString const& name);
// Whether ZnListAccess would now return a file; nothing is remembered.
bool ZnListAccessWouldReturnFile(MCString const& name);

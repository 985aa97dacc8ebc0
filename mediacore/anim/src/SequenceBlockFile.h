// The block-file form of a sequence: a text of typed blocks (ParseBlocks)
// whose "data" block of a given name holds "sequence" blocks of "aktion"
// blocks, each filling one item of the item form from its kind block
// ("animation", "sound", "wait", "pause", "move", "fade", "command",
// "kringel") and their field blocks. Several "sequence" blocks leave the
// items of the last one. Not part of the library's interface: an owner that
// uses it passes the filled array to PlaySequence::setSequence.
//
// The text is outside data: it is read within its length only.
#pragma once

#include <mediacore/PlaySequence.h>

#include <corelib/MCString.h>
#include <corelib/ZnArray.h>

// Fills `items` from the "data" block named `dataName` of `text`; without
// that block the items stay as they were and the answer is false.
bool parseSequenceBlocks(MCString const& text, MCString const& dataName,
                         ZnArray<PlaySequence::RPlaySequenceItem>& items);

// The same for the file at the logical path; false also when it cannot be
// read.
bool readSequenceBlockFile(MCString const& path, MCString const& dataName,
                           ZnArray<PlaySequence::RPlaySequenceItem>& items);

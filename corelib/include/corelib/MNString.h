// An owning string with a read cursor: the scanning reads of MCNString, each
// returning an owning copy of the characters read. The cursor always lies in
// 0..length when read through these operations.
#pragma once

#include <corelib/MString.h>

class MNString : public MString, public MTextCursor<MNString, MString> {
    using Cursor = MTextCursor<MNString, MString>;

public:
    MNString() = default;
    MNString(char const* s) : MString(s) {}
    MNString(MString const& s) : MString(s) {}
    MNString(MNString const& s) : MString(s) {}
    MNString(MCString const& s) : MString(s) {}
    MNString(MTempString const& s) : MString(s) {}

    MNString& operator=(MNString const& s) { return set(s); }
    MNString& operator=(MString const& s) { return set(s); }
    MNString& operator=(char const* s) { return set(s); }
    MNString& operator=(MCString const& s) { return set(s); }
    MNString& operator=(MTempString const& s) { return set(s); }

    MNString& set(MTempString const& s) { return restarted(MTempString::set(s)); }
    MNString& set(MCString const& s) { return restarted(MTempString::set(s)); }
    MNString& set(char const* s) { return restarted(MTempString::set(s)); }
    MNString& setN(MString const& s, int32_t n) { return restarted(MString::setN(s, n)); }
    MNString& setR(MString const& s, int32_t from, int32_t to) { return restarted(MString::setR(s, from, to)); }
    using Cursor::clear;
    bool setMemLen(int32_t n);

    using Cursor::removeHead;
    using Cursor::removeTail;
    using MString::getChr;
    using Cursor::getChr;

    MTempString readChars(MCharset const& s);
    MTempString readUntil(MCharset const& s);
    MTempString readUntil(char c);
    MTempString readUntil(MCharset const& stop, MCharset const& open, MCharset const& close);
    MTempString readUntil(char stop, char open, char close);
    MTempString readLine();
    MTempString readLine(unsigned char quote);

private:
    // Runs one MCNString read over this text from the cursor.
    template <class Read>
    MTempString readWith(Read read);
};

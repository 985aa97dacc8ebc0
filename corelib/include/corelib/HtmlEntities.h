// HTML entities: names and "#number" forms turned into single Windows-1252
// characters and back, over a table of HtmlCharlist rows that ends with a row
// of code -1. The default table holds the control and ASCII rows, a few
// Windows-1252 punctuation rows and the HTML 4 Latin-1 names; it is constant,
// so every function here may be called from any thread.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>

struct HtmlCharlist {
    int32_t code;      // the character's number; -1 ends a table
    char const* name;  // without '&' and ';'; may be empty
    char text[2];      // the replacement: one byte and a NUL
};

// The default table: 217 rows and the end row (code -1, name "ENDE").
extern HtmlCharlist const* const htmlCharlist;
constexpr int kHtmlCharlistRows = 217;

// The text of the row named s, or for "#digits" of the row with that code;
// null when there is none.
char const* findEntityEx(MCString const& s, HtmlCharlist const* table);
// The character number of findEntityEx's row; for "#n" without a row n itself
// when it is at most 65535; otherwise 0.
unsigned short findEntityLongEx(MCString const& s, HtmlCharlist const* table);
// Replaces '\n' by "<br>" and '"', '&', '<', '>' by their entities.
void encodeEntityStringEx(MCString const& in, MString& out, HtmlCharlist const* table);
// Replaces "&name;" (a name of 1 to 6 characters) by the row's text; an
// unknown name or a '&' without a ';' in reach stays as written. `word` only
// goes into the diagnostic for an unknown name.
void decodeEntityStringEx(MCString const& in, MString& out, HtmlCharlist const* table, MCString const& word);

char const* findEntity(MCString const& s);
unsigned short findEntityLong(MCString const& s);
void encodeEntityString(MCString const& in, MString& out);
void decodeEntityString(MCString const& in, MString& out);
MTempString convertEntityString(MCString const& in);

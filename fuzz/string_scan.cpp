// The text scanners every configuration and script reader is built on, over
// arbitrary bytes held in a buffer without a NUL: every read must stay inside
// the view and every loop must end.
#include <corelib/MCString.h>
#include <corelib/MCharset.h>
#include <corelib/MNString.h>
#include <corelib/MString.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // The first three bytes choose the sets and the quote character.
    MCharset const& stop = MCharset::getSet(static_cast<short>(data[0] % MCharset::kPredefinedCount));
    MCharset open(static_cast<char>(data[1]));
    unsigned char quote = data[2];
    auto text = reinterpret_cast<char const*>(data + 3);
    auto length = static_cast<int32_t>(size - 3);

    MCNString view(text, length);
    while (!view.isEol()) {
        int32_t before = view.getCursor();
        view.readUntil(stop, open, MCharset(static_cast<char>(quote)));
        view.readChars(stop);
        view.readLine(quote);
        if (view.getCursor() == before)
            view.cursorForward();
    }

    MCString head;
    head.setR(MCString(text, length), length / 3, length / 2);
    (void)view.findSubStri(head, data[0]);
    (void)strcmpci(MCNString(text, length), MCNString(head));
    (void)strncmpci(head, MCNString(text, length), data[1]);

    MNString owned(MCString(text, length));
    while (!owned.isEol()) {
        int32_t before = owned.getCursor();
        MString line = owned.readLine();
        owned.removeHead(line.strLen() / 2);
        if (owned.getCursor() == before)
            owned.cursorForward();
    }
    MString haystack(MCString(text, length));
    (void)StrInStrpos(haystack, MString(head));
    haystack.trim(stop);
    return 0;
}

// The read cursor of the scanning strings, written once for the view
// (MCNString over MCString) and the owning string (MNString over MString):
// Text derives from Base and from this mixin, which reaches the text through
// Base's public members. The cursor lies in 0..length: it moves back with the
// text when characters are cut off, and every move is limited to the text.
#pragma once

#include <cstdint>

class MCharset;

template <class Text, class Base>
class MTextCursor {
public:
    char getChr() const { return text().getChr(cursor); }
    int32_t getCursor() const { return cursor; }
    void setCursor(int32_t c)
    {
        const int32_t length = text().strLen();
        cursor = c < 0 ? 0 : (c > length ? length : c);
    }
    bool isEol() const { return cursor >= text().strLen(); }
    void cursorForward() { cursorForward(1); }
    void cursorForward(int32_t n)
    {
        const int32_t length = text().strLen();
        setCursor(n > length - cursor ? length : cursor + n);
    }
    void cursorBack() { cursorBack(1); }
    void cursorBack(int32_t n) { setCursor(n > cursor ? 0 : cursor - n); }
    Text& operator++()
    {
        cursorForward();
        return derived();
    }
    Text& operator++(int) { return ++*this; }
    Text& operator--()
    {
        cursorBack();
        return derived();
    }
    Text& operator--(int) { return --*this; }

    void clear()
    {
        text().clear();
        cursor = 0;
    }
    void removeHead(int32_t n)
    {
        text().removeHead(n);
        if (n > 0)
            cursorBack(n);
    }
    void removeTail(int32_t n)
    {
        text().removeTail(n);
        setCursor(cursor);
    }
    void removeHead(MCharset const& set)
    {
        const int32_t before = text().strLen();
        text().removeHead(set);
        if (before > text().strLen())
            cursorBack(before - text().strLen());
    }
    void removeTail(MCharset const& set)
    {
        text().removeTail(set);
        setCursor(cursor);
    }

protected:
    // Ends every set, taking the set's own result: the text is new, so
    // reading starts over.
    template <class SetResult>
    Text& restarted(SetResult&)
    {
        cursor = 0;
        return derived();
    }

    int32_t cursor = 0;

private:
    Text& derived() { return static_cast<Text&>(*this); }
    Base& text() { return derived(); }
    Base const& text() const { return static_cast<Text const&>(*this); }
};

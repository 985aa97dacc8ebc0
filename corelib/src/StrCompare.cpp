#include <corelib/MCString.h>

#include <corelib/MCharset.h>
#include <corelib/MString.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// One side of a comparison: a view, or a C text that stops at its NUL. A side
// at its end gives 0 to each further step.
struct ViewSide {
    explicit ViewSide(MCNString const& s)
        : p(reinterpret_cast<unsigned char const*>(s.getStartAdr())), end(p + s.strLen())
    {
    }
    bool atEnd() const { return p >= end; }
    unsigned char take() { return p < end ? *p++ : 0; }

    unsigned char const* p;
    unsigned char const* end;
};

struct TextSide {
    explicit TextSide(char const* s) : p(reinterpret_cast<unsigned char const*>(s ? s : "")) {}
    bool atEnd() const { return *p == 0; }
    unsigned char take()
    {
        unsigned char c = *p;
        if (c)
            ++p;
        return c;
    }

    unsigned char const* p;
};

struct NoFold {
    unsigned char operator()(unsigned char c) const { return c; }
};
struct UpperFold {
    unsigned char operator()(unsigned char c) const { return table[c]; }
    unsigned char const* table = int_touppertable;
};

constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max();

// Steps while the limit lasts and a is not at its end; then a b that still
// has characters makes a the smaller.
template <class Fold, class A, class B>
int compareSides(A a, B b, int64_t limit, Fold fold = Fold())
{
    for (; limit != 0 && !a.atEnd(); --limit) {
        unsigned char ca = fold(a.take());
        unsigned char cb = fold(b.take());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return (limit != 0 && !b.atEnd()) ? -1 : 0;
}

int64_t signedLimit(int32_t n) { return n < 0 ? kUnbounded : n; }

bool empty(MCNString const& s) { return s.strLen() == 0; }

} // namespace

int strcmpci(char const* a, char const* b)
{
    if (!a || !b)
        return (!a && !b) ? 0 : (!a ? -1 : 1);
    return compareSides<UpperFold>(TextSide(a), TextSide(b), kUnbounded);
}

int strcmpci(MCNString a, MCNString b) { return compareSides<UpperFold>(ViewSide(a), ViewSide(b), kUnbounded); }

int strcmpci(char const* a, MCNString b)
{
    if (!a)
        return empty(b) ? 0 : -1;
    return compareSides<UpperFold>(TextSide(a), ViewSide(b), kUnbounded);
}

int strcmpci(MCNString a, char const* b)
{
    if (!b)
        return empty(a) ? 0 : 1;
    return compareSides<UpperFold>(ViewSide(a), TextSide(b), kUnbounded);
}

int strcmp(MCNString a, MCNString b) { return compareSides<NoFold>(ViewSide(a), ViewSide(b), kUnbounded); }

int strcmp(char const* a, MCNString b)
{
    if (!a)
        return empty(b) ? 0 : -1;
    return compareSides<NoFold>(TextSide(a), ViewSide(b), kUnbounded);
}

int strcmp(MCNString a, char const* b)
{
    if (!b)
        return empty(a) ? 0 : 1;
    return compareSides<NoFold>(ViewSide(a), TextSide(b), kUnbounded);
}

int strncmp(MCNString a, MCNString b, uint32_t n) { return compareSides<NoFold>(ViewSide(a), ViewSide(b), n); }

// A null b compares as the empty text.
int strncmp(MCNString a, char const* b, uint32_t n) { return compareSides<NoFold>(ViewSide(a), TextSide(b), n); }

int strncmpci(char const* a, char const* b, int32_t n)
{
    if (!a || !b)
        return (!a && !b) ? 0 : (!a ? -1 : 1);
    return compareSides<UpperFold>(TextSide(a), TextSide(b), signedLimit(n));
}

// In the bounded forms an empty view counts as a missing text.
int strncmpci(MCNString a, char const* b, int32_t n)
{
    if (empty(a) || !b)
        return (empty(a) && !b) ? 0 : (empty(a) ? -1 : 1);
    return compareSides<UpperFold>(ViewSide(a), TextSide(b), signedLimit(n));
}

int strncmpci(char const* a, MCNString b, int32_t n)
{
    if (!a || empty(b))
        return (!a && empty(b)) ? 0 : (!a ? -1 : 1);
    return compareSides<UpperFold>(TextSide(a), ViewSide(b), signedLimit(n));
}

int strncmpci(MCNString a, MCNString b, int32_t n)
{
    if (empty(a) || empty(b))
        return (empty(a) && empty(b)) ? 0 : (empty(a) ? -1 : 1);
    return compareSides<UpperFold>(ViewSide(a), ViewSide(b), signedLimit(n));
}

int32_t StrInStrpos(MString const& haystack, MString const& needle)
{
    std::string_view h(haystack.getStr(), haystack.strLen());
    std::string_view n(needle.getStr(), needle.strLen());
    std::string_view::size_type at = h.find(n);
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

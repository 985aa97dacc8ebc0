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

// Two views, both lengths known: the common part goes byte by byte and folds
// only where the bytes differ; then the longer side's rest is compared with
// the zeros the shorter one gives, as compareSides does.
template <class Fold>
int compareViews(MCNString const& a, MCNString const& b, Fold fold = Fold())
{
    const ViewSide sa(a);
    const ViewSide sb(b);
    const size_t na = static_cast<size_t>(sa.end - sa.p);
    const size_t nb = static_cast<size_t>(sb.end - sb.p);
    const size_t common = na < nb ? na : nb;
    for (size_t i = 0; i < common; ++i) {
        if (sa.p[i] == sb.p[i])
            continue;
        const unsigned char ca = fold(sa.p[i]);
        const unsigned char cb = fold(sb.p[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (na <= nb)
        return na < nb ? -1 : 0;
    const unsigned char zero = fold(0);
    for (size_t i = common; i < na; ++i) {
        const unsigned char ca = fold(sa.p[i]);
        if (ca != zero)
            return ca < zero ? -1 : 1;
    }
    return 0;
}

int64_t signedLimit(int32_t n) { return n < 0 ? kUnbounded : n; }

bool empty(MCNString const& s) { return s.strLen() == 0; }

// A missing side is the smaller one and two missing sides are equal; sides
// that are there are compared.
template <class Fold, class A, class B>
int compareUnlessMissing(bool aMissing, bool bMissing, A a, B b, int64_t limit)
{
    if (aMissing || bMissing)
        return aMissing == bMissing ? 0 : (aMissing ? -1 : 1);
    return compareSides<Fold>(a, b, limit);
}

// The unbounded forms with one C text: a missing text equals an empty view
// and is smaller than any other.
template <class Fold>
int compareTextView(char const* a, MCNString const& b)
{
    if (!a)
        return empty(b) ? 0 : -1;
    return compareSides<Fold>(TextSide(a), ViewSide(b), kUnbounded);
}

template <class Fold>
int compareViewText(MCNString const& a, char const* b)
{
    if (!b)
        return empty(a) ? 0 : 1;
    return compareSides<Fold>(ViewSide(a), TextSide(b), kUnbounded);
}

} // namespace

int strcmpci(char const* a, char const* b)
{
    return compareUnlessMissing<UpperFold>(!a, !b, TextSide(a), TextSide(b), kUnbounded);
}

int strcmpci(MCNString a, MCNString b) { return compareViews<UpperFold>(a, b); }
int strcmpci(char const* a, MCNString b) { return compareTextView<UpperFold>(a, b); }
int strcmpci(MCNString a, char const* b) { return compareViewText<UpperFold>(a, b); }

int strcmp(MCNString a, MCNString b) { return compareViews<NoFold>(a, b); }
int strcmp(char const* a, MCNString b) { return compareTextView<NoFold>(a, b); }
int strcmp(MCNString a, char const* b) { return compareViewText<NoFold>(a, b); }

int strncmp(MCNString a, MCNString b, uint32_t n) { return compareSides<NoFold>(ViewSide(a), ViewSide(b), n); }

// A null b compares as the empty text.
int strncmp(MCNString a, char const* b, uint32_t n) { return compareSides<NoFold>(ViewSide(a), TextSide(b), n); }

int strncmpci(char const* a, char const* b, int32_t n)
{
    return compareUnlessMissing<UpperFold>(!a, !b, TextSide(a), TextSide(b), signedLimit(n));
}

// In the bounded forms an empty view counts as a missing text.
int strncmpci(MCNString a, char const* b, int32_t n)
{
    return compareUnlessMissing<UpperFold>(empty(a), !b, ViewSide(a), TextSide(b), signedLimit(n));
}

int strncmpci(char const* a, MCNString b, int32_t n)
{
    return compareUnlessMissing<UpperFold>(!a, empty(b), TextSide(a), ViewSide(b), signedLimit(n));
}

int strncmpci(MCNString a, MCNString b, int32_t n)
{
    return compareUnlessMissing<UpperFold>(empty(a), empty(b), ViewSide(a), ViewSide(b), signedLimit(n));
}

int32_t StrInStrpos(MString const& haystack, MString const& needle)
{
    std::string_view h(haystack.getStr(), haystack.strLen());
    std::string_view n(needle.getStr(), needle.strLen());
    std::string_view::size_type at = h.find(n);
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

// MString beside std::string on the same data in the same run: appending
// characters and words, and a case-insensitive comparison beside a plain
// std::string loop with tolower.
#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <benchmark/benchmark.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

// These counts size the test data and also serve as the items per iteration in the rates, so the
// two cannot drift apart.
constexpr int kChars = 4096;
constexpr int kWords = 512;
constexpr int kPairs = 256;

// Draws n lower-case letters and moves the caller's generator on, so successive calls give
// different texts.
std::string randomText(int n, std::mt19937& rng)
{
    // The distribution works on int because the standard does not allow character types for it.
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string s(n, ' ');
    for (char& c : s)
        c = static_cast<char>(letter(rng));
    return s;
}

// The text is built once, on the first call, and shared by reference. Both append benchmarks fetch
// it before their loops, so making it is not timed.
std::string const& chars()
{
    static std::string const text = [] {
        std::mt19937 rng(1234);
        return randomText(kChars, rng);
    }();
    return text;
}

std::vector<std::string> const& words()
{
    static std::vector<std::string> const list = [] {
        // Each data set has a generator and seed of its own, so its contents do not depend on
        // which benchmark runs first.
        std::mt19937 rng(99);
        // The shortest word has one letter, so no append is empty.
        std::uniform_int_distribution<int> length(1, 24);
        std::vector<std::string> w;
        for (int i = 0; i < kWords; ++i)
            w.push_back(randomText(length(rng), rng));
        return w;
    }();
    return list;
}

// Pairs of names that are equal but for case (the full length is compared),
// with lengths as in paths and identifiers.
struct Pair {
    std::string a, b;
};
std::vector<Pair> const& pairs()
{
    static std::vector<Pair> const list = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> length(8, 48);
        std::vector<Pair> p;
        for (int i = 0; i < kPairs; ++i) {
            // All letters are lower case here; the copy below gets every second one raised,
            // starting with the first: "abcd" becomes "AbCd".
            std::string a = randomText(length(rng), rng);
            std::string b = a;
            for (size_t j = 0; j < b.size(); j += 2)
                b[j] = static_cast<char>(std::toupper(static_cast<unsigned char>(b[j])));
            p.push_back({a, b});
        }
        return p;
    }();
    return list;
}

void AppendChar_Kulisse(benchmark::State& state)
{
    std::string const& data = chars();
    for (auto _ : state) {
        // A fresh string per iteration puts its growth from empty, and its destruction, into the
        // measured time.
        MString s;
        for (char c : data)
            s += c;
        // Makes the compiler treat the finished text as used, so that it cannot drop the appends.
        benchmark::DoNotOptimize(s.getStr());
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(AppendChar_Kulisse);

void AppendChar_YardstickStdString(benchmark::State& state)
{
    std::string const& data = chars();
    for (auto _ : state) {
        std::string s;
        for (char c : data)
            s += c;
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(AppendChar_YardstickStdString);

void AppendWord_Kulisse(benchmark::State& state)
{
    std::vector<std::string> const& list = words();
    for (auto _ : state) {
        MString s;
        // Each word is wrapped from pointer and length inside the loop, so the wrapping counts
        // towards the engine's time. The yardstick appends its std::string directly.
        for (std::string const& w : list)
            s += MCString(w.data(), static_cast<int32_t>(w.size()));
        benchmark::DoNotOptimize(s.getStr());
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(AppendWord_Kulisse);

void AppendWord_YardstickStdString(benchmark::State& state)
{
    std::vector<std::string> const& list = words();
    for (auto _ : state) {
        std::string s;
        for (std::string const& w : list)
            s += w;
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(AppendWord_YardstickStdString);

void CompareCaseInsensitive_Kulisse(benchmark::State& state)
{
    std::vector<Pair> const& list = pairs();
    for (auto _ : state) {
        // Adding up the results makes every comparison count, with a single value to keep alive at
        // the end.
        int sum = 0;
        for (Pair const& p : list)
            sum += strcmpci(MCNString(p.a.data(), static_cast<int32_t>(p.a.size())),
                            MCNString(p.b.data(), static_cast<int32_t>(p.b.size())));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(CompareCaseInsensitive_Kulisse);

// Compares byte by byte and returns -1, 0 or 1. If one text is the start of the other, the shorter
// comes first: "ab" against "ABC" gives -1.
int stdCompareIgnoringCase(std::string const& a, std::string const& b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast matters because tolower is undefined for negative values other than EOF, which
        // a signed char could yield.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The texts of a pair differ in case alone, so each call runs through the full length and the sum
// stays 0.
void CompareCaseInsensitive_YardstickStdStringTolower(benchmark::State& state)
{
    std::vector<Pair> const& list = pairs();
    for (auto _ : state) {
        int sum = 0;
        for (Pair const& p : list)
            sum += stdCompareIgnoringCase(p.a, p.b);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(CompareCaseInsensitive_YardstickStdStringTolower);

} // namespace

// Look-up speed of the keyed trees beside the standard containers, on the
// same keys from one seeded generator:
//   HashTree::findkeyci  vs std::unordered_map with a case-folding hash and equality
//   HashTree::findkey    vs std::unordered_map with the same folding hash, exact equality
//   AvlTree::findElem    vs std::map<int32_t, ...>::find
// The texts are looked up in another case than they were stored in (for the
// case-insensitive pair) and in a shuffled order.
#include <corelib/AvlTree.h>
#include <corelib/HashTree.h>
#include <corelib/MCharset.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kSeed = 20261231;

// Both lists hold the same number of texts, but after the shuffle equal positions no longer belong
// together.
struct TextKeys {
    std::vector<std::string> stored;  // as added
    std::vector<std::string> queried; // the same texts, case flipped, shuffled
};

// Key sets are built once per size and kept until the program ends. Benchmark functions are
// entered repeatedly while the library settles the iteration count, so building up to 2^20 texts
// each time would be slow. The reference stays valid because the set lives behind its own pointer.
const TextKeys& textKeys(size_t n)
{
    static std::map<size_t, std::unique_ptr<TextKeys>> cache;
    // The look-up itself inserts an empty pointer for a new size, which the test below then fills.
    std::unique_ptr<TextKeys>& keys = cache[n];
    if (!keys) {
        keys = std::make_unique<TextKeys>();
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<int> length(6, 24);
        std::uniform_int_distribution<int> letter(0, 51);
        // Holds the folded form of each accepted text. "Ab" and "aB" count as the same, so no two
        // stored keys are equal without regard to case, and a case-folding map ends up with
        // exactly n entries.
        std::unordered_map<std::string, bool> seen;
        while (keys->stored.size() < n) {
            std::string s(static_cast<size_t>(length(random)), ' ');
            for (char& c : s) {
                // 0 to 25 stand for a to z and 26 to 51 for A to Z: 30 gives 'A' + 30 - 26 = 'E'.
                const int l = letter(random);
                c = static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
            }
            std::string folded = s;
            for (char& c : folded)
                c = mc_upperChr(c);
            // emplace reports true just for a text not seen before; a repeat is dropped and the
            // loop draws again until n are found.
            if (seen.emplace(folded, true).second)
                keys->stored.push_back(s);
        }
        keys->queried = keys->stored;
        // Swaps the case of every letter, so "aBc" is queried as "AbC" and an exact comparison
        // would miss it.
        for (std::string& s : keys->queried)
            for (char& c : s)
                c = c == mc_upperChr(c) ? mc_lowerChr(c) : mc_upperChr(c);
        // Breaks the link between query order and insertion order, so look-ups do not walk through
        // memory in the order it was allocated.
        std::shuffle(keys->queried.begin(), keys->queried.end(), random);
    }
    return *keys;
}

// FNV-1a over the case-folded bytes, through the same table HashTree uses.
struct FoldingHash {
    // The bytes are read as unsigned char, since a negative char would index before the table. The
    // multiplication is meant to wrap around at 64 bits.
    size_t operator()(const std::string& s) const
    {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s)
            h = (h ^ int_touppertable[c]) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// Folds through the same table as FoldingHash. An unordered_map needs that: texts that compare
// equal must also hash equally.
struct FoldingEqual {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Texts of different length cannot match, and this check also lets the loop index b by the
        // length of a.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (int_touppertable[static_cast<unsigned char>(a[i])] != int_touppertable[static_cast<unsigned char>(b[i])])
                return false;
        return true;
    }
};

struct Payload : RBasic {};

// The standard containers map every key to one shared payload, so their
// nodes are not interleaved with payload allocations.
Payload* sharedPayload()
{
    // Being static, the payload outlives every map that refers to it.
    static StRBasic<Payload> payload;
    return &payload;
}

// Each key gets an element of its own, unlike the maps, which share one payload.
void fillHashTree(HashTree& tree, const TextKeys& keys)
{
    for (const std::string& s : keys.stored)
        tree.addkey(new HashTreeElem, MCString(s.data(), static_cast<int32_t>(s.size())));
}

void FindKeyCi_Kulisse(benchmark::State& state)
{
    const TextKeys& keys = textKeys(static_cast<size_t>(state.range(0)));
    HashTree tree;
    fillHashTree(tree, keys);
    size_t i = 0;
    for (auto _ : state) {
        // The counter runs on across iterations and wraps at the end of the list, so all texts are
        // queried in turn. The yardstick does the same, so this cost falls on both sides.
        const std::string& q = keys.queried[i++ % keys.queried.size()];
        benchmark::DoNotOptimize(tree.findkeyci(MCString(q.data(), static_cast<int32_t>(q.size()))));
    }
}

void FindKeyCi_YardstickUnorderedMap(benchmark::State& state)
{
    const TextKeys& keys = textKeys(static_cast<size_t>(state.range(0)));
    // Both functors are needed: the queries come in swapped case and would not be found with the
    // default equality.
    std::unordered_map<std::string, PRBasic<Payload>, FoldingHash, FoldingEqual> map;
    for (const std::string& s : keys.stored)
        map.emplace(s, sharedPayload());
    size_t i = 0;
    for (auto _ : state) {
        const std::string& q = keys.queried[i++ % keys.queried.size()];
        auto it = map.find(q);
        benchmark::DoNotOptimize(it);
    }
}

// Here the queries are the stored texts in their original spelling and in the order they were
// added, not the shuffled list.
void FindKey_Kulisse(benchmark::State& state)
{
    const TextKeys& keys = textKeys(static_cast<size_t>(state.range(0)));
    HashTree tree;
    fillHashTree(tree, keys);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& q = keys.stored[i++ % keys.stored.size()];
        benchmark::DoNotOptimize(tree.findkey(MCString(q.data(), static_cast<int32_t>(q.size()))));
    }
}

void FindKey_YardstickUnorderedMap(benchmark::State& state)
{
    const TextKeys& keys = textKeys(static_cast<size_t>(state.range(0)));
    // With no equality given, the map compares exactly, though its hash still folds case. Texts
    // are thus spread by their folded form, and a match needs the same spelling.
    std::unordered_map<std::string, PRBasic<Payload>, FoldingHash> map;
    for (const std::string& s : keys.stored)
        map.emplace(s, sharedPayload());
    size_t i = 0;
    for (auto _ : state) {
        const std::string& q = keys.stored[i++ % keys.stored.size()];
        auto it = map.find(q);
        benchmark::DoNotOptimize(it);
    }
}

// The same seed gives both benchmarks the same keys. The full 32-bit range is used, so negative
// keys occur, and draws are not checked for repeats.
std::vector<int32_t> intKeys(size_t n)
{
    std::mt19937 random(kSeed);
    std::vector<int32_t> keys(n);
    for (int32_t& k : keys)
        k = static_cast<int32_t>(random());
    return keys;
}

void AvlFind_Kulisse(benchmark::State& state)
{
    const std::vector<int32_t> keys = intKeys(static_cast<size_t>(state.range(0)));
    AvlTree tree;
    for (int32_t k : keys) {
        auto* e = new AvlTreeElem;
        // The key is set before the element goes into the tree, because its place there depends on
        // the key.
        e->setKey(k);
        tree.addElem(e);
    }
    std::vector<int32_t> queries = keys;
    // The queries are the stored keys, so each look-up is for a key that was added. The second
    // seed is shared with the yardstick, so both ask in the same order.
    std::shuffle(queries.begin(), queries.end(), std::mt19937(kSeed + 1));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.findElem(queries[i++ % queries.size()]));
}

void AvlFind_YardstickStdMap(benchmark::State& state)
{
    const std::vector<int32_t> keys = intKeys(static_cast<size_t>(state.range(0)));
    std::map<int32_t, PRBasic<Payload>> map;
    // emplace leaves an existing entry alone if a key comes up again.
    for (int32_t k : keys)
        map.emplace(k, sharedPayload());
    std::vector<int32_t> queries = keys;
    std::shuffle(queries.begin(), queries.end(), std::mt19937(kSeed + 1));
    size_t i = 0;
    for (auto _ : state) {
        auto it = map.find(queries[i++ % queries.size()]);
        benchmark::DoNotOptimize(it);
    }
}

} // namespace

// The argument is the number of keys: 1024, 65536 and, for the case-insensitive pair, 1048576.
// Each engine benchmark needs the same sizes as its yardstick to be comparable.
BENCHMARK(FindKeyCi_Kulisse)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(FindKeyCi_YardstickUnorderedMap)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(FindKey_Kulisse)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(FindKey_YardstickUnorderedMap)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(AvlFind_Kulisse)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(AvlFind_YardstickStdMap)->Arg(1 << 10)->Arg(1 << 16);

#include "src/RegionRows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Every kernel set the processor runs: the scalar reference and the vector
// forms, each checked against the plain scan on its own.
std::vector<RegionLanes> supportedLanes()
{
    std::vector<RegionLanes> out;
    for (const RegionLanes lanes : {RegionLanes::Scalar, RegionLanes::Sse2, RegionLanes::Avx2}) {
        if (regionLanesSupported(lanes))
            out.push_back(lanes);
    }
    return out;
}

constexpr LONG kFar = std::numeric_limits<LONG>::max();
constexpr LONG kNear = std::numeric_limits<LONG>::min();

// The merge index kept in step with a list that grows at the end and loses
// rectangles to the last one (whose entries then take the freed index),
// taken out for good or parked and appended again later, whose rectangles
// trade places with the last one, and which is built anew, with every kernel
// set: every answer, from every start now and then, is the scan's, which
// never sees the parked ones. A parked rectangle a piece would meet is
// appended again before the look-up, as no merge looks such a piece up
// while it is parked. The lists mix
// pieces with rectangles without area, reversed ones, ones at the ends of
// the coordinate range and tall ones; buckets fill past a chunk of eight
// (moving their entries) and empty again as the list shrinks.
TEST(RRegionRows, AnswersAsTheScanThroughAppendsAndRemovals)
{
    struct Case {
        const char* name;
        int maxSide;
        int oddEvery; // every so many rectangles is an odd one (0: none)
    };
    constexpr Case kCases[] = {
        {"flat", 12, 0},
        {"mixed", 90, 0},
        {"some tall", 600, 0},
        {"odd ones", 40, 7},
    };
    const MSRect kOdd[] = {
        MSRect(10, 10, 10, 30),        MSRect(10, 10, 30, 10),         MSRect(30, 30, 10, 10),
        MSRect(kNear, kNear, kFar, kFar), MSRect(kFar - 1, 0, kFar, 40), MSRect(kNear, kNear, kNear + 1, kNear + 1),
        MSRect(5, -40, 9, 900),        MSRect(kNear, 20, kFar, 21),
    };
    for (const RegionLanes lanes : supportedLanes()) {
        for (const Case& c : kCases) {
            std::mt19937 rng(5150);
            std::uniform_int_distribution<int> place(-40, 700), side(1, c.maxSide), coin(0, 2), kind(0, 3);
            int made = 0;
            auto randomRect = [&] {
                ++made;
                if (c.oddEvery > 0 && made % c.oddEvery == 0)
                    return kOdd[size_t(rng()) % std::size(kOdd)];
                const int x = place(rng), y = place(rng);
                return MSRect(x, y, x + side(rng), y + side(rng));
            };
            std::vector<MSRect> list;
            for (int k = 0; k < 60; ++k)
                list.push_back(randomRect());
            RegionRows rows(lanes);
            ASSERT_TRUE(rows.build(list.data(), LONG(list.size())));
            std::vector<std::pair<MSRect, uint32_t>> parked;
            const auto unpark = [&](size_t k) {
                list.push_back(parked[k].first);
                ASSERT_TRUE(rows.unpark(parked[k].second));
                parked[k] = parked.back();
                parked.pop_back();
            };
            for (int step = 0; step < 3000; ++step) {
                // Grows to about 400 rectangles, then shrinks to 10 and grows again.
                const bool growing = (step / 750) % 2 == 0;
                if (list.size() < 10 || (growing ? coin(rng) != 0 : coin(rng) == 0)) {
                    if (!parked.empty() && kind(rng) == 0) {
                        unpark(size_t(rng()) % parked.size());
                    } else {
                        const MSRect r = randomRect();
                        list.push_back(r);
                        ASSERT_TRUE(rows.append(r));
                    }
                } else {
                    const size_t i = size_t(rng()) % list.size();
                    const int what = kind(rng);
                    if (what == 1) {
                        // Trades places with the last one; the list keeps its size.
                        rows.moveToEnd(LONG(i));
                        std::swap(list[i], list.back());
                    } else {
                        if (what == 0)
                            parked.emplace_back(list[i], rows.park(LONG(i)));
                        else
                            rows.remove(list.data(), LONG(i));
                        list[i] = list.back();
                        list.pop_back();
                    }
                }
                if (step % 1000 == 999) {
                    while (!parked.empty())
                        unpark(parked.size() - 1);
                    ASSERT_TRUE(rows.build(list.data(), LONG(list.size())));
                }
                MSRect p = randomRect();
                p.normalize();
                for (size_t k = parked.size(); k-- > 0;) {
                    if (parked[k].first.overlapQuick(p))
                        unpark(k);
                }
                const LONG count = LONG(list.size());
                const bool everyStart = step % 50 == 0;
                for (LONG from = everyStart ? 0 : LONG(size_t(rng()) % (list.size() + 1)); from <= count; ++from) {
                    ASSERT_EQ(rows.firstOverlap(list.data(), from, count, p),
                              firstOverlapByScanScalar(list.data(), from, count, p))
                        << c.name << " lanes " << int(lanes) << " step " << step << " from " << from;
                    if (!everyStart)
                        break;
                }
            }
        }
    }
}

// The scan against its scalar form on lists of pieces, rectangles without
// area, reversed ones and ones at the ends of the coordinate range, from
// every start, so each rectangle is met at each place of a block of eight.
TEST(RRegionRows, ScanAnswersAsTheScalarScan)
{
    const MSRect kOdd[] = {
        MSRect(10, 10, 10, 30),         MSRect(10, 10, 30, 10),
        MSRect(30, 30, 10, 10),         MSRect(kNear, kNear, kFar, kFar),
        MSRect(kFar - 1, 0, kFar, 40),  MSRect(kNear, kNear, kNear + 1, kNear + 1),
    };
    std::mt19937 rng(2718);
    std::uniform_int_distribution<int> place(-20, 60), side(-4, 30), pick(0, 9);
    for (int round = 0; round < 400; ++round) {
        std::vector<MSRect> list(size_t(rng()) % 40);
        for (MSRect& r : list) {
            const int x = place(rng), y = place(rng);
            r = pick(rng) == 0 ? kOdd[size_t(rng()) % std::size(kOdd)] : MSRect(x, y, x + side(rng), y + side(rng));
        }
        const int x = place(rng), y = place(rng);
        const MSRect p = pick(rng) == 0 ? MSRect(kNear, kNear, kFar, kFar) : MSRect(x, y, x + 1 + side(rng) + 4, y + 5);
        const LONG count = LONG(list.size());
        for (LONG from = 0; from <= count; ++from) {
            ASSERT_EQ(firstOverlapByScan(list.data(), from, count, p),
                      firstOverlapByScanScalar(list.data(), from, count, p))
                << "round " << round << " from " << from;
        }
    }
}

} // namespace

#include "src/RegionRows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace {

// The merge index kept in step with a list that grows at the end and loses
// rectangles to the last one, while taken-out ids come back, and built
// anew over such a list: every answer is the scan's.
TEST(RRegionRows, AnswersAsTheScanThroughAppendsAndRemovals)
{
    struct Case {
        const char* name;
        int maxSide;
    };
    constexpr Case kCases[] = {
        {"flat", 12},
        {"mixed", 90},
        {"some tall", 600},
    };
    for (const Case& c : kCases) {
        std::mt19937 rng(5150);
        std::uniform_int_distribution<int> place(-40, 700), side(1, c.maxSide), coin(0, 2);
        auto randomRect = [&] {
            const int x = place(rng), y = place(rng);
            return MSRect(x, y, x + side(rng), y + side(rng));
        };
        std::vector<MSRect> list;
        for (int k = 0; k < 60; ++k)
            list.push_back(randomRect());
        RegionRows rows;
        ASSERT_TRUE(rows.build(list.data(), LONG(list.size())));
        for (int step = 0; step < 3000; ++step) {
            if (coin(rng) != 0 || list.size() < 10) {
                const MSRect r = randomRect();
                list.push_back(r);
                ASSERT_TRUE(rows.append(r));
            } else {
                const size_t i = size_t(rng()) % list.size();
                rows.remove(LONG(i), list[i]);
                list[i] = list.back();
                list.pop_back();
            }
            if (step % 1000 == 999) {
                ASSERT_TRUE(rows.build(list.data(), LONG(list.size())));
            }
            const MSRect p = randomRect();
            const LONG count = LONG(list.size());
            const LONG from = LONG(size_t(rng()) % (list.size() + 1));
            ASSERT_EQ(rows.firstOverlap(list.data(), from, count, p), firstOverlapByScan(list.data(), from, count, p))
                << c.name << " step " << step;
        }
    }
}

// The scan against its scalar form on lists of pieces, rectangles without
// area, reversed ones and ones at the ends of the coordinate range, from
// every start, so each rectangle is met at each place of a block of eight.
TEST(RRegionRows, ScanAnswersAsTheScalarScan)
{
    constexpr LONG kFar = std::numeric_limits<LONG>::max();
    constexpr LONG kNear = std::numeric_limits<LONG>::min();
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

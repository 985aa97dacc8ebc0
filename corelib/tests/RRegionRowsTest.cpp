#include "src/RegionRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The merge index kept in step with a list that grows at the end and loses
// rectangles to the last one: every answer is the scan's, also for the
// rectangles appended since a given append while taken-out ids come back.
TEST(RRegionRows, AnswersAsTheScanThroughAppendsAndRemovals)
{
    struct Case {
        const char* name;
        int maxSide;
        int restartEvery; // appends counted anew every so many steps
    };
    constexpr Case kCases[] = {
        {"flat", 12, 50},
        {"mixed", 90, 200},
        {"some tall", 600, 1000},
    };
    for (const Case& c : kCases) {
        std::mt19937 rng(5150);
        std::uniform_int_distribution<int> place(-40, 700), side(1, c.maxSide), coin(0, 2);
        auto randomRect = [&] {
            const int x = place(rng), y = place(rng);
            return MSRect(x, y, x + side(rng), y + side(rng));
        };
        std::vector<MSRect> list;
        // The append number of each list rectangle since the last restart, -1 before.
        std::vector<int> appendedAs;
        for (int k = 0; k < 60; ++k) {
            list.push_back(randomRect());
            appendedAs.push_back(-1);
        }
        RegionRows rows;
        ASSERT_TRUE(rows.build(list.data(), LONG(list.size())));
        int appends = 0;
        for (int step = 0; step < 3000; ++step) {
            if (step % c.restartEvery == 0) {
                rows.restartAppends();
                appends = 0;
                std::fill(appendedAs.begin(), appendedAs.end(), -1);
            }
            if (coin(rng) != 0 || list.size() < 10) {
                const MSRect r = randomRect();
                list.push_back(r);
                appendedAs.push_back(appends++);
                ASSERT_TRUE(rows.append(r));
            } else {
                const size_t i = size_t(rng()) % list.size();
                rows.remove(LONG(i), list[i]);
                list[i] = list.back();
                appendedAs[i] = appendedAs.back();
                list.pop_back();
                appendedAs.pop_back();
            }
            ASSERT_EQ(rows.appendCount(), appends) << c.name;
            const MSRect p = randomRect();
            const LONG count = LONG(list.size());
            const LONG from = LONG(size_t(rng()) % (list.size() + 1));
            ASSERT_EQ(rows.firstOverlap(list.data(), from, count, p), firstOverlapByScan(list.data(), from, count, p))
                << c.name << " step " << step;
            const int since = appends == 0 ? 0 : int(size_t(rng()) % size_t(appends + 1));
            LONG expected = count;
            for (LONG i = from; i < count; ++i) {
                if (appendedAs[size_t(i)] >= since && meetsPiece(p, list[size_t(i)])) {
                    expected = i;
                    break;
                }
            }
            ASSERT_EQ(rows.firstOverlapAppendedSince(list.data(), from, count, p, since), expected)
                << c.name << " step " << step;
        }
    }
}

} // namespace

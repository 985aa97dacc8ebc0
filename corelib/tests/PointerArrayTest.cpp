/*
 * Checks the growth policies of PointerArray.h and an array that uses one of them. A policy turns
 * the needed count and the present capacity into the new capacity, so a table covers it; the array
 * gets the same random operations as a std::vector, and check() compares the two after each one.
 */
#include <corelib/PointerArray.h>

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

// The capacity expected once doubling 1 << 30 would leave the range of int32_t.
constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

TEST(PointerArray, StepPoliciesChooseTheCapacity)
{
    struct Case {
        // The rounded column takes the next multiple of 16, so 17 gives 32, and gives space back
        // only when much is spare: capacity 160 stays for 40 entries but becomes 16 for 10. The
        // doubled column never falls: 100 needed at 32 gives 128.
        int32_t needed, capacity, rounded, doubled;
    };
    // RoundedSteps<16, 128> and DoublingSteps<32> for the same needs.
    constexpr Case kCases[] = {
        {0, 0, 0, 0},           {1, 0, 16, 32},          {17, 16, 32, 32},        {33, 32, 48, 64},
        {0, 64, 0, 64},         {10, 160, 16, 160},      {40, 160, 160, 160},     {4097, 4096, 4112, 8192},
        {100, 32, 112, 128},    {1 << 30, 1 << 29, 1 << 30, 1 << 30},             {(1 << 30) + 1, 1 << 30, (1 << 30) + 16, kMost},
    };
    for (const Case& c : kCases) {
        // The outer parentheses keep the preprocessor from taking the comma in <16, 128> as the
        // end of a macro argument.
        EXPECT_EQ((RoundedSteps<16, 128>::capacityFor(c.needed, c.capacity)), c.rounded)
            << c.needed << " needed at capacity " << c.capacity;
        EXPECT_EQ(DoublingSteps<32>::capacityFor(c.needed, c.capacity), c.doubled)
            << c.needed << " needed at capacity " << c.capacity;
    }
}

// Random inserts and removals, growing far past the first steps and falling
// back to empty, keep the entries exactly as a std::vector model does; the
// doubling array never gives its block back until clear().
TEST(PointerArray, DoublingArrayKeepsItsEntriesAndItsBlockThroughGrowthAndRemoval)
{
    // Only 64 addresses serve thousands of entries, so equal pointers occur many times in the
    // array.
    std::vector<int> objects(64);
    std::vector<int*> model;
    PointerArray<int, DoublingSteps<32>> array;
    std::mt19937 random(7);
    int32_t largest = 0;
    // A failed ASSERT leaves only this lambda; the loops around it run on.
    auto check = [&] {
        ASSERT_EQ(array.count(), static_cast<int32_t>(model.size()));
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(array[static_cast<int32_t>(i)], model[i]) << "entry " << i;
        ASSERT_GE(array.capacity(), largest) << "the capacity never shrinks";
        largest = array.capacity();
    };
    for (int round = 0; round < 3; ++round) {
        while (model.size() < 5000) {
            int* entry = &objects[random() % objects.size()];
            // The + 1 lets the position equal the size, which inserts at the end.
            const size_t at = random() % (model.size() + 1);
            if (random() % 2) {
                array.insertAt(static_cast<int32_t>(at), entry);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), entry);
            } else {
                array.append(entry);
                model.push_back(entry);
            }
            if (random() % 4 == 0 && !model.empty()) {
                const size_t gone = random() % model.size();
                array.eraseAt(static_cast<int32_t>(gone));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(gone));
            }
            check();
        }
        // 4096 is too small for 5000 entries, and the next doubling of 32 is 8192.
        EXPECT_EQ(array.capacity(), 8192);
        while (!model.empty()) {
            const size_t gone = random() % model.size();
            array.removeAtUnordered(static_cast<int32_t>(gone));
            // The model does what the unordered removal is expected to do: the last entry fills
            // the gap.
            model[gone] = model.back();
            model.pop_back();
            check();
        }
        EXPECT_EQ(array.capacity(), 8192) << "an emptied array keeps its block";
    }
    array.clear();
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.capacity(), 0);
    EXPECT_EQ(array.data(), nullptr);
}

} // namespace

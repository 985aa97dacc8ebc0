// A permutation of 0 .. n-1 that can be shuffled with the C run-time's rand()
// and looked up in both directions; games use it to present items in a random
// order without repeats. A plain value owned by one thread at a time.
#pragma once

#include <platform/WinTypes.h>

#include <memory>

class Permutation {
public:
    Permutation() = default;
    Permutation(Permutation&&) noexcept = default;
    Permutation& operator=(Permutation&&) noexcept = default;

    // Replaces the permutation by the identity 0, 1, .. n-1. A negative n
    // counts as 0; when the entries cannot be allocated the size is 0.
    void setSize(LONG n);
    LONG getSize() const { return size; }

    // Shuffles the present order further (Fisher-Yates over rand(), which the
    // permutation never seeds).
    void permutate();

    // perm[i], or -1 when i is outside 0 .. n-1.
    LONG getPerm(LONG i) const { return i >= 0 && i < size ? perm[i] : -1; }
    // The first index holding v, or -1.
    LONG inversePerm(LONG v) const;

private:
    LONG size = 0;
    std::unique_ptr<LONG[]> perm;
};

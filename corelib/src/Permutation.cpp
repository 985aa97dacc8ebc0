#include <corelib/Permutation.h>

#include <cstdlib>
#include <new>
#include <utility>

void Permutation::setSize(LONG n)
{
    perm.reset();
    size = 0;
    if (n <= 0)
        return;
    perm.reset(new (std::nothrow) LONG[static_cast<size_t>(n)]);
    if (!perm)
        return;
    size = n;
    for (LONG i = 0; i < n; ++i)
        perm[i] = i;
}

void Permutation::permutate()
{
    for (LONG i = 0; i < size; ++i) {
        const LONG j = i + static_cast<LONG>(std::rand() % (size - i));
        std::swap(perm[i], perm[j]);
    }
}

LONG Permutation::inversePerm(LONG v) const
{
    for (LONG i = 0; i < size; ++i) {
        if (perm[i] == v)
            return i;
    }
    return -1;
}

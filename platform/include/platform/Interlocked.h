// Win32 interlocked operations on a signed 32-bit value: atomic, sequentially
// consistent, wrapping on overflow as on Windows.
#pragma once

#include <platform/WinTypes.h>

// Both answer the new value.
inline LONG InterlockedIncrement(volatile LONG* target)
{
    return static_cast<LONG>(__atomic_add_fetch(reinterpret_cast<volatile ULONG*>(target), 1u, __ATOMIC_SEQ_CST));
}

inline LONG InterlockedDecrement(volatile LONG* target)
{
    return static_cast<LONG>(__atomic_sub_fetch(reinterpret_cast<volatile ULONG*>(target), 1u, __ATOMIC_SEQ_CST));
}

// Both answer the old value.
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value)
{
    return static_cast<LONG>(__atomic_fetch_add(reinterpret_cast<volatile ULONG*>(target), static_cast<ULONG>(value),
                                                __ATOMIC_SEQ_CST));
}

inline LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

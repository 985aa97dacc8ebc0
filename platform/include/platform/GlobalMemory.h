// Movable global memory blocks, the currency of clipboard data: a block is
// reached through an HGLOBAL handle from a table (never a pointer) and
// locked to get at its bytes. Any thread may call; the table is locked.
#pragma once

#include <platform/WinTypes.h>

#include <cstddef>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_MOVEABLE = 0x0002;

// A new zeroed block of `bytes`; null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes until the matching GlobalUnlock; null for a bad handle.
void* GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, the handle when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);
// 0 for a bad handle.
size_t GlobalSize(HGLOBAL block);

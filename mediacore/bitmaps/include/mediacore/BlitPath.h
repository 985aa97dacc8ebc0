// Which family of pixel loops blit runs: the scalar reference or the AVX2
// loops (bit-identical). Chosen once, at the first blit, from the CPU and the
// environment switch KULISSE_SIMD=off, which forces the scalar reference.
// Tests flip the same switch; not while another thread blits.
#pragma once

enum class BlitPath { Scalar, Avx2 };

BlitPath getBlitPath();
// False, and no change, when the CPU lacks AVX2.
bool setBlitPath(BlitPath path);

// Which code convertFormat runs for the common pairs of standard formats
// (5-6-5 to and from 32-bit with alpha, 5-6-5 to and from 5-6-5 with alpha
// and 5-5-5, palette to 5-6-5): loops written for the pair, or the general
// per-channel pipeline that serves every pair. Both give the same bytes.
// Chosen at the first conversion; the environment switch KULISSE_SIMD=off
// forces the general pipeline. Tests flip it; not while another thread
// converts.
#pragma once

enum class ConvertPath { General, Fast };

ConvertPath getConvertPath();
void setConvertPath(ConvertPath path);

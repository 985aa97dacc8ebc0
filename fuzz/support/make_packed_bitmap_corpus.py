#!/usr/bin/env python3
"""Writes the seed inputs of the packed_bitmap fuzz target.

Input layout (see fuzz/packed_bitmap.cpp): format byte, mode byte (0 block as
it is, 1/2 block is a global pack 3/5 stream, 3 block compressed by the target
itself), width, height, blit alpha, blit x and y offsets, then the block: the
line table (one 32-bit little-endian offset per line and channel) and the
lines.

Each seed shows one case:
  f10..f17_valid     a well-formed block of each packed format (10 to 17)
  f14_run_straddles  a run that starts left of the blit's source x
  f14_count_zero     a 16-bit count of 0 (malformed) in the middle of a line
  f14_count_min      a 16-bit count of -32768 (malformed)
  f10_count_min      a byte count of -128 (malformed)
  f14_long_run       a run longer than the line (clamped)
  f15_truncated      alpha lines cut off by the block end
  f17_wild_offset    a table entry far past the block
  f14_short_table    a block shorter than its own line table
  g9_block           an unpacked format-9 block, compressed and undone
  g9_short_block     the same one byte short (undoing must refuse it)
  g6_odd_offset      an unpacked 5-6-5 table entry at an odd offset
  g5_bad_stream      bytes that are no global pack stream

    fuzz/support/make_packed_bitmap_corpus.py [folder]   (default fuzz/corpus/packed_bitmap)
"""
import os
import struct
import sys

# channels of each packed format: (bytes per pixel, unit) per table entry of a line
FORMATS = {
    10: [(1, 1)],
    11: [(1, 1), (1, 1)],
    12: [(3, 1)],
    13: [(4, 1)],
    14: [(2, 2)],
    15: [(2, 2), (1, 1)],
    16: [(2, 2), (2, 2)],
    17: [(2, 2), (1, 1), (2, 2)],
}


def aligned(w):
    return (w + 3) // 4 * 4


def rle(data, unit):
    """The engine's run-length codes: runs of 4 or more equal units."""
    units = [data[i:i + unit] for i in range(0, len(data), unit)]
    limit = 127 if unit == 1 else 32767
    fmt = "<b" if unit == 1 else "<h"
    out = b""
    lit = []
    i = 0

    def flush():
        nonlocal out, lit
        if lit:
            out += struct.pack(fmt, len(lit)) + b"".join(lit)
            lit = []

    while i < len(units):
        if i + 4 <= len(units) and len(set(units[i:i + 4])) == 1:
            flush()
            n = 4
            while i + n < len(units) and n < limit and units[i + n] == units[i]:
                n += 1
            out += struct.pack(fmt, -n) + units[i]
            i += n
            continue
        lit.append(units[i])
        i += 1
        if len(lit) == limit:
            flush()
    flush()
    return out


def line_bytes(w, bpp):
    return aligned(w) * bpp


def block(fid, w, h, pixel=lambda x, y, c: (x * 7 + y * 3 + c) & 0xFF, lines=None):
    """Table and packed lines, each line right after the previous one."""
    chans = FORMATS[fid]
    entries = len(chans) * h
    table = []
    body = b""
    offset = 4 * entries
    for y in range(h):
        for c, (bpp, unit) in enumerate(chans):
            raw = bytes(pixel(x, y, c) for x in range(line_bytes(w, bpp)))
            packed = lines(y, c, raw, unit) if lines else rle(raw, unit)
            table.append(offset)
            body += packed
            offset += len(packed)
    return b"".join(struct.pack("<I", t) for t in table) + body


def seed(fid, mode, w, h, body, alpha=200, dx=0, dy=0):
    return bytes([fid - 10 if mode != 3 else fid - 1, mode, w, h, alpha, dx & 0xFF, dy & 0xFF]) + body


def flat9(w, h):
    """An unpacked format-9 block: per line colour, alpha and z lines."""
    aw = aligned(w)
    table = []
    offset = 12 * h
    for y in range(h):
        for size in (2 * aw, aw, 2 * aw):
            table.append(offset)
            offset += size
    data = bytes((i * 5) & 0xFF for i in range(offset - 12 * h))
    return b"".join(struct.pack("<I", t) for t in table) + data


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "corpus", "packed_bitmap")
    os.makedirs(folder, exist_ok=True)
    seeds = {}
    for fid in FORMATS:
        seeds["f%d_valid" % fid] = seed(fid, 0, 13, 5, block(fid, 13, 5, lambda x, y, c: (x // 5 + y + c) & 0xFF))
    run_first = lambda y, c, raw, unit: struct.pack("<h", -10) + raw[:2] + rle(raw[20:], unit)
    seeds["f14_run_straddles"] = seed(14, 0, 16, 2, block(14, 16, 2, lines=run_first), dx=24)
    zero = lambda y, c, raw, unit: struct.pack("<h", 2) + raw[:4] + struct.pack("<h", 0) + raw[4:]
    seeds["f14_count_zero"] = seed(14, 0, 9, 3, block(14, 9, 3, lines=zero))
    seeds["f14_count_min"] = seed(14, 0, 9, 3, block(14, 9, 3, lines=lambda y, c, raw, unit: struct.pack("<h", -32768) + raw))
    seeds["f10_count_min"] = seed(10, 0, 9, 3, block(10, 9, 3, lines=lambda y, c, raw, unit: struct.pack("<b", -128) + raw))
    seeds["f14_long_run"] = seed(14, 0, 9, 3, block(14, 9, 3, lines=lambda y, c, raw, unit: struct.pack("<h", -30000) + raw[:2]))
    whole15 = block(15, 20, 4)
    seeds["f15_truncated"] = seed(15, 0, 20, 4, whole15[: len(whole15) * 2 // 3])
    wild = bytearray(block(17, 8, 3))
    wild[4:8] = struct.pack("<I", 0x7FFFFFF0)
    seeds["f17_wild_offset"] = seed(17, 0, 8, 3, bytes(wild))
    seeds["f14_short_table"] = seed(14, 0, 8, 12, block(14, 8, 12)[:20])
    seeds["g9_block"] = seed(9, 3, 6, 3, flat9(6, 3))
    seeds["g9_short_block"] = seed(9, 3, 6, 3, flat9(6, 3)[:-1])
    odd = bytearray(struct.pack("<II", 8, 17) + bytes(range(16)))
    seeds["g6_odd_offset"] = seed(6, 3, 4, 2, bytes(odd))
    seeds["g5_bad_stream"] = seed(13, 2, 5, 2, b"\x20\x00\x00\x00\x08\x0f" + bytes(range(40)))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

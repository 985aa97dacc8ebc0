#!/usr/bin/env python3
"""Writes the seed metafiles of the metafile fuzz target, one file each,
together holding every record the player draws:
  enhanced.emf     an enhanced metafile: header with frame and reference size,
                   anisotropic mapping (window and viewport origin and extent),
                   save and restore, pen, wide pen (EXTCREATEPEN), brushes and
                   a font created, selected (also stock objects) and deleted,
                   text and background colours and modes, text alignment,
                   move and line, rectangle, ellipse, polygon, polyline and
                   polypolygon in 32 and 16 bits, polypolyline, text in
                   UTF-16 and in bytes, a stretched 24-bit DIB and a pattern
                   BITBLT, an unknown record, EOF
  placeable.wmf    a placeable Windows metafile (key 0x9AC6CDD7, bounding box,
                   units per inch) whose records set window origin and extent,
                   pen, brush, font and placeholder objects, select, delete,
                   colours and modes, move and line, rectangle, ellipse,
                   polygon, polyline, polypolygon, text and extended text, a
                   stretched 8-bit DIB with its colour table, save and restore
  plain.wmf        a plain Windows metafile without a window: a brush,
                   a rectangle and a DIBSTRETCHBLT of a 1-bit DIB
  truncated.emf    the enhanced metafile cut inside its fourth record

    fuzz/support/make_metafile_corpus.py [folder]   (default fuzz/corpus/metafile)
"""
import os
import struct
import sys


def emr(kind, payload):
    payload += b'\0' * (-len(payload) % 4)
    return struct.pack('<II', kind, 8 + len(payload)) + payload


def rectl(l, t, r, b):
    return struct.pack('<iiii', l, t, r, b)


def dib24(width, height, pixels):
    """A bottom-up 24-bit DIB: header and lines (pixels as (b, g, r) rows, top first)."""
    stride = (width * 3 + 3) // 4 * 4
    lines = b''
    for row in reversed(pixels):
        line = b''.join(bytes(p) for p in row)
        lines += line + b'\0' * (stride - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(lines), 0, 0, 0, 0)
    return header, lines


def enhanced():
    records = []
    info, bits = dib24(2, 2, [[(0, 0, 255), (0, 255, 0)], [(255, 0, 0), (255, 255, 255)]])
    # EMR_STRETCHDIBITS: bounds, dest x y, src x y w h, offsets, usage, rop, dest w h.
    offInfo = 8 + 16 + 4 * 6 + 4 * 4 + 4 * 2 + 4 * 2
    stretch = rectl(0, 0, 9, 9) + struct.pack('<iiiiii', 40, 40, 0, 0, 2, 2)
    stretch += struct.pack('<IIII', offInfo, len(info), offInfo + len(info), len(bits))
    stretch += struct.pack('<IIii', 0, 0x00CC0020, 16, 16) + info + bits
    face = 'DejaVu Sans'.encode('utf-16-le').ljust(64, b'\0')
    logfont = struct.pack('<iiiii8B', -12, 0, 0, 0, 700, 1, 1, 0, 1, 0, 0, 0, 0) + face
    text_w = 'Grüße €'.encode('utf-16-le')
    # EMR_EXTTEXTOUTW: bounds, mode, scales, reference, count, string offset, options, rect, dx offset.
    text_record = rectl(0, 0, 0, 0) + struct.pack('<Iff', 1, 1.0, 1.0) + struct.pack('<iiII', 5, 60, 7, 76)
    text_record += struct.pack('<I', 0) + rectl(0, 0, 0, 0) + struct.pack('<I', 0) + text_w
    text_a = rectl(0, 0, 0, 0) + struct.pack('<Iff', 1, 1.0, 1.0) + struct.pack('<iiII', 5, 75, 5, 76)
    text_a += struct.pack('<I', 0) + rectl(0, 0, 0, 0) + struct.pack('<I', 0) + b'Gr\xfc\xdfe'
    bitblt = rectl(0, 0, 0, 0) + struct.pack('<iiiiIii', 2, 2, 6, 6, 0x00F00021, 0, 0) + b'\0' * 24
    bitblt += struct.pack('<IIIIII', 0, 0, 0, 0, 0, 0)
    poly = [(10, 10), (30, 12), (20, 30)]
    records += [
        emr(17, struct.pack('<i', 8)),  # EMR_SETMAPMODE anisotropic
        emr(10, struct.pack('<ii', 0, 0)),  # window origin
        emr(9, struct.pack('<ii', 100, 100)),  # window extent
        emr(12, struct.pack('<ii', 0, 0)),  # viewport origin
        emr(11, struct.pack('<ii', 100, 100)),  # viewport extent
        emr(33, b''),  # EMR_SAVEDC
        emr(38, struct.pack('<Iiiii', 1, 0, 1, 0, 0x0000FF)),  # EMR_CREATEPEN
        emr(95, struct.pack('<IIIII', 2, 0, 0, 0, 0) + struct.pack('<IIII', 0x10000, 3, 0, 0x00FF00) + b'\0' * 8),
        emr(39, struct.pack('<III', 3, 0, 0xFF0000)),  # EMR_CREATEBRUSHINDIRECT solid
        emr(39, struct.pack('<III', 4, 1, 0)),  # null brush
        emr(82, struct.pack('<I', 5) + logfont),  # EMR_EXTCREATEFONTINDIRECTW
        emr(37, struct.pack('<I', 1)),  # select pen
        emr(37, struct.pack('<I', 3)),  # select brush
        emr(37, struct.pack('<I', 5)),  # select font
        emr(24, struct.pack('<I', 0x000000)),  # text colour
        emr(25, struct.pack('<I', 0xFFFFFF)),  # background colour
        emr(18, struct.pack('<I', 1)),  # transparent
        emr(22, struct.pack('<I', 24)),  # baseline alignment
        emr(27, struct.pack('<ii', 1, 1)),  # EMR_MOVETOEX
        emr(54, struct.pack('<ii', 90, 5)),  # EMR_LINETO
        emr(43, rectl(5, 5, 40, 20)),  # EMR_RECTANGLE
        emr(42, rectl(50, 5, 95, 35)),  # EMR_ELLIPSE
        emr(3, rectl(0, 0, 0, 0) + struct.pack('<I', 3) + b''.join(struct.pack('<ii', *p) for p in poly)),
        emr(86, rectl(0, 0, 0, 0) + struct.pack('<I', 3) + b''.join(struct.pack('<hh', x + 50, y + 40) for x, y in poly)),
        emr(4, rectl(0, 0, 0, 0) + struct.pack('<I', 3) + b''.join(struct.pack('<ii', x, y + 50) for x, y in poly)),
        emr(87, rectl(0, 0, 0, 0) + struct.pack('<I', 3) + b''.join(struct.pack('<hh', x + 50, y + 50) for x, y in poly)),
        emr(8, rectl(0, 0, 0, 0) + struct.pack('<IIII', 2, 6, 3, 3) + b''.join(struct.pack('<ii', x, y + 60) for x, y in poly * 2)),
        emr(91, rectl(0, 0, 0, 0) + struct.pack('<IIII', 2, 6, 3, 3) + b''.join(struct.pack('<hh', x + 60, y + 60) for x, y in poly * 2)),
        emr(90, rectl(0, 0, 0, 0) + struct.pack('<III', 1, 3, 3) + b''.join(struct.pack('<hh', x + 70, y) for x, y in poly)),
        emr(37, struct.pack('<I', 2)),  # the wide pen
        emr(37, struct.pack('<I', 0x80000000 | 5)),  # stock NULL_BRUSH
        emr(42, rectl(20, 60, 45, 95)),
        emr(84, text_record),  # EMR_EXTTEXTOUTW
        emr(83, text_a),  # EMR_EXTTEXTOUTA
        emr(81, stretch),  # EMR_STRETCHDIBITS
        emr(76, bitblt),  # EMR_BITBLT pattern fill
        emr(40, struct.pack('<I', 4)),  # EMR_DELETEOBJECT
        emr(34, struct.pack('<i', -1)),  # EMR_RESTOREDC
        emr(0x7777, b'unknown record'),
    ]
    body = b''.join(records) + emr(14, struct.pack('<III', 0, 0, 20))
    description = 'kulisse\0seed\0\0'.encode('utf-16-le')
    header_size = 88 + len(description)
    total = header_size + len(body)
    header = struct.pack('<II', 1, header_size) + rectl(0, 0, 99, 99) + rectl(0, 0, 2645, 2645)
    header += struct.pack('<IIIIHHIII', 0x464D4520, 0x10000, total, len(records) + 2, 6, 0,
                          len(description) // 2, 88, 0)
    header += struct.pack('<iiii', 1024, 768, 271, 203) + description
    return header + body


def meta(function, params):
    params += b'\0' * (len(params) % 2)
    return struct.pack('<IH', 3 + len(params) // 2, function) + params


def dib8(width, height):
    stride = (width + 3) // 4 * 4
    palette = b''.join(struct.pack('<BBBB', i * 60, 255 - i * 60, i * 30, 0) for i in range(4))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, stride * height, 0, 0, 4, 0)
    lines = b''.join(bytes((x + y) % 4 for x in range(width)) + b'\0' * (stride - width) for y in range(height))
    return header + palette + lines


def dib1(width, height):
    stride = (width + 31) // 32 * 4
    palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 1, 0, stride * height, 0, 0, 2, 0)
    lines = b''.join(bytes([0xAA if y % 2 else 0x55]) + b'\0' * (stride - 1) for y in range(height))
    return header + palette + lines


def windows(records, objects):
    body = b''.join(records) + meta(0x0000, b'')
    largest = max(struct.unpack('<I', r[:4])[0] for r in records)
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, objects, largest, 0)
    return header + body


def placeable():
    points = struct.pack('<h', 3) + struct.pack('<6h', 10, 10, 60, 15, 30, 70)
    font = struct.pack('<5h8B', -14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + b'Arial\0'
    text = b'Gr\xfc\xdfe \x80'
    records = [
        meta(0x020B, struct.pack('<hh', 0, 0)),  # META_SETWINDOWORG (y, x)
        meta(0x020C, struct.pack('<hh', 100, 100)),  # META_SETWINDOWEXT (y, x)
        meta(0x001E, b''),  # META_SAVEDC
        meta(0x02FA, struct.pack('<HhhI', 0, 2, 0, 0x000080)),  # META_CREATEPENINDIRECT
        meta(0x02FC, struct.pack('<HIH', 0, 0x00C0C0, 0)),  # META_CREATEBRUSHINDIRECT
        meta(0x02FB, font),  # META_CREATEFONTINDIRECT
        meta(0x00F7, struct.pack('<HH', 0x300, 0)),  # META_CREATEPALETTE (a placeholder slot)
        meta(0x012D, struct.pack('<H', 0)),  # select pen
        meta(0x012D, struct.pack('<H', 1)),  # select brush
        meta(0x012D, struct.pack('<H', 2)),  # select font
        meta(0x0209, struct.pack('<I', 0x0000FF)),  # META_SETTEXTCOLOR
        meta(0x0201, struct.pack('<I', 0xFFFFFF)),  # META_SETBKCOLOR
        meta(0x0102, struct.pack('<H', 2)),  # META_SETBKMODE opaque
        meta(0x012E, struct.pack('<H', 0)),  # META_SETTEXTALIGN
        meta(0x0214, struct.pack('<hh', 5, 5)),  # META_MOVETO (y, x)
        meta(0x0213, struct.pack('<hh', 95, 95)),  # META_LINETO
        meta(0x041B, struct.pack('<4h', 40, 40, 5, 5)),  # META_RECTANGLE (bottom, right, top, left)
        meta(0x0418, struct.pack('<4h', 95, 95, 50, 50)),  # META_ELLIPSE
        meta(0x0324, points),  # META_POLYGON
        meta(0x0325, points),  # META_POLYLINE
        meta(0x0538, struct.pack('<HHH', 2, 3, 3) + points[2:] + points[2:]),  # META_POLYPOLYGON
        meta(0x0521, struct.pack('<h', len(text)) + text + b'\0' * (len(text) % 2) + struct.pack('<hh', 60, 5)),
        meta(0x0A32, struct.pack('<hhhH', 80, 5, len(text), 2) + struct.pack('<4h', 0, 0, 10, 10) + text),
        meta(0x0F43, struct.pack('<IH8h', 0x00CC0020, 0, 4, 4, 0, 0, 20, 20, 70, 10) + dib8(4, 4)),
        meta(0x01F0, struct.pack('<H', 1)),  # META_DELETEOBJECT
        meta(0x0127, struct.pack('<h', -1)),  # META_RESTOREDC
        meta(0x0626, b'unknown'),
    ]
    body = windows(records, 4)
    key = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1000, 1000, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack('<H', key):
        checksum ^= word
    return key + struct.pack('<H', checksum) + body


def plain():
    records = [
        meta(0x02FC, struct.pack('<HIH', 0, 0x808080, 0)),
        meta(0x012D, struct.pack('<H', 0)),
        meta(0x041B, struct.pack('<4h', 60, 90, 10, 10)),
        meta(0x0B41, struct.pack('<I8h', 0x00CC0020, 8, 8, 0, 0, 30, 30, 20, 20) + dib1(8, 8)),
    ]
    return windows(records, 1)


here = os.path.dirname(os.path.abspath(__file__))
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'corpus', 'metafile')
os.makedirs(folder, exist_ok=True)
emf = enhanced()
seeds = {'enhanced.emf': emf, 'placeable.wmf': placeable(), 'plain.wmf': plain()}
# Cut inside the fourth record after the header.
cut = struct.unpack('<I', emf[4:8])[0]
for _ in range(3):
    cut += struct.unpack('<I', emf[cut + 4:cut + 8])[0]
seeds['truncated.emf'] = emf[:cut + 6]
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)

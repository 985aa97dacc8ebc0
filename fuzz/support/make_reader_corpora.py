#!/usr/bin/env python3
"""Writes the seed corpora of the serializer, drive value, command line,
dialog picture and file chooser answer fuzz targets.

Serializer streams (fuzz/corpus/serializer/), each value led by its kind
byte (0 blob, 1 string, 2 long, 3 double):
  blob_and_string     a 3-byte blob, then the string "Haus" with its NUL
  empty_values        an empty blob and an empty string
  every_kind          one value of each kind in turn
  blob_too_long       a blob whose length claims far more than follows
  negative_length     a blob of length -1
  string_without_nul  a string that ends before its NUL
Drive values (fuzz/corpus/drive_value/):
  cdrom               "cdrom|/media/spiel"
  fixed_mixed_case    "Fixed|/home/ute/Spiele" with the type in mixed case
  dots_and_slashes    a folder with ".", ".." and doubled slashes to fold
  climbs_above_root   ".." beyond the root
  cp1252_folder       a folder with Windows-1252 umlauts
  nul_inside          a NUL before a second bar
  no_bar              no type separator
  relative_folder     a folder that is not absolute
  unknown_type        "ramdisk|/tmp"
Command lines (fuzz/corpus/command_line/), arguments split at NUL:
  file_only           one relative file name
  flags_and_file      flags before and after a file name
  empty_first         an empty argument, then a file name
  absolute_outside    an absolute path on no drive
  dash_alone          "-" and "--" as flags
  utf8_name           a UTF-8 file name with umlauts, and one with no Windows-1252 form
Dialog pictures (fuzz/corpus/dialog_picture/), BMP files:
  rgb24_2x2.bmp       24 bits, bottom-up, rows padded to 4 bytes
  pal8_3x2.bmp        8 bits with a palette of 4
  mono_8x1.bmp        1 bit
  bitfields32_td.bmp  32 bits with colour masks, top-down (negative height)
  rle8_4x2.bmp        8 bits, run-length encoded
  pixels_cut.bmp      24 bits with half its pixel data missing
  too_wide.bmp        a width beyond the largest picture side
  zero_height.bmp     a height of 0
  offset_past_end.bmp pixel data offset beyond the file
File chooser answers (fuzz/corpus/chooser_answer/), a byte (bit 0: multiple
choice allowed) and the chooser's output:
  single              one relative path and its newline
  multiple            three paths for a multiple choice
  two_for_single      two paths where one is allowed
  blank_lines         empty lines around one path
  outside_drives      an absolute path on no drive
  nul_in_line         a NUL inside a path
  no_newline          a path without its newline
"""
import struct

from corpus import write, write_all


def serializer():
    blob = lambda data: b'\x00' + struct.pack('<i', len(data)) + data
    text = lambda data: b'\x01' + data + b'\x00'
    write('serializer', 'blob_and_string', blob(b'abc') + text(b'Haus'))
    write('serializer', 'empty_values', blob(b'') + text(b''))
    write('serializer', 'every_kind',
          blob(b'\x00\xff') + text(b'Gr\xfc\xdfe') + b'\x02' + struct.pack('<i', -7) + b'\x03' + struct.pack('<d', 2.5))
    write('serializer', 'blob_too_long', b'\x00' + struct.pack('<i', 0x7ffffff0) + b'abc')
    write('serializer', 'negative_length', b'\x00' + struct.pack('<i', -1) + b'a')
    write('serializer', 'string_without_nul', b'\x01abc')


def drive_values():
    values = {
        'cdrom': b'cdrom|/media/spiel',
        'fixed_mixed_case': b'Fixed|/home/ute/Spiele',
        'dots_and_slashes': b'removable|/media//usb/./daten/../spiel/',
        'climbs_above_root': b'remote|/../../srv/spiel',
        'cp1252_folder': b'fixed|/home/j\xfcrgen/Gr\xfc\xdfe',
        'nul_inside': b'cdrom|/media\x00|/etc',
        'no_bar': b'cdrom /media',
        'relative_folder': b'fixed|home/ute',
        'unknown_type': b'ramdisk|/tmp',
    }
    write_all('drive_value', values)


def command_lines():
    lines = {
        'file_only': [b'Spielstand.dat'],
        'flags_and_file': [b'-fenster', b'Level 1.dat', b'-ton', b'zweite.dat'],
        'empty_first': [b'', b'Spielstand.dat'],
        'absolute_outside': [b'/etc/passwd'],
        'dash_alone': [b'-', b'--', b'x'],
        'utf8_name': ['Grüße.dat'.encode(), 'δ.dat'.encode()],
    }
    write_all('command_line', {name: b'\x00'.join(arguments) for name, arguments in lines.items()})


def bmp(width, height, bits, pixels, palette=b'', compression=0, masks=b'', offset=None, header_size=40):
    header_bytes = 14 + header_size + len(masks) + len(palette)
    info = struct.pack('<IiiHHIIiiII', header_size, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    info += b'\x00' * (header_size - len(info))
    start = header_bytes if offset is None else offset
    return b'BM' + struct.pack('<IHHI', header_bytes + len(pixels), 0, 0, start) + info + masks + palette + pixels


def dialog_pictures():
    rgb24 = (b'\x00\x00\xff' b'\x00\xff\x00' b'\x00\x00') + (b'\xff\x00\x00' b'\xff\xff\xff' b'\x00\x00')
    write('dialog_picture', 'rgb24_2x2.bmp', bmp(2, 2, 24, rgb24))
    palette = b'\x00\x00\x00\x00' b'\xff\x00\x00\x00' b'\x00\xff\x00\x00' b'\x00\x00\xff\x00'
    write('dialog_picture', 'pal8_3x2.bmp', bmp(3, 2, 8, b'\x00\x01\x02\x00' b'\x03\x02\x01\x00', palette))
    write('dialog_picture', 'mono_8x1.bmp', bmp(8, 1, 1, b'\xa5\x00\x00\x00', b'\x00\x00\x00\x00\xff\xff\xff\x00'))
    masks = struct.pack('<III', 0x00ff0000, 0x0000ff00, 0x000000ff)
    pixels32 = b'\x01\x02\x03\x00\x04\x05\x06\x00\x07\x08\x09\x00\x0a\x0b\x0c\x00'
    write('dialog_picture', 'bitfields32_td.bmp', bmp(2, -2, 32, pixels32, compression=3, masks=masks))
    rle = b'\x04\x01' b'\x00\x00' b'\x02\x02\x02\x03' b'\x00\x01'
    write('dialog_picture', 'rle8_4x2.bmp', bmp(4, 2, 8, rle, palette, compression=1))
    write('dialog_picture', 'pixels_cut.bmp', bmp(2, 2, 24, rgb24)[:-8])
    write('dialog_picture', 'too_wide.bmp', bmp(8193, 1, 24, b'\x00' * 16))
    write('dialog_picture', 'zero_height.bmp', bmp(2, 0, 24, b''))
    write('dialog_picture', 'offset_past_end.bmp', bmp(2, 2, 24, rgb24, offset=4096))


def chooser_answers():
    answers = {
        'single': b'\x00Spiele/Stand 1.dat\n',
        'multiple': b'\x01a.dat\nUnter/b.dat\nc\xc3\xa4.dat\n',
        'two_for_single': b'\x00a.dat\nb.dat\n',
        'blank_lines': b'\x01\n\nStand.dat\n\n',
        'outside_drives': b'\x00/etc/passwd\n',
        'nul_in_line': b'\x00Stand.dat\x00/etc/passwd\n',
        'no_newline': b'\x00Stand.dat',
    }
    write_all('chooser_answer', answers)


serializer()
drive_values()
command_lines()
dialog_pictures()
chooser_answers()

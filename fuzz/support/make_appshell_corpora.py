#!/usr/bin/env python3
"""Writes the seed corpora of the status file and list file fuzz targets.

Status files (fuzz/corpus/status_file/):
  one_number.dat      one number "A" = 1 and the end byte
  mixed.dat           texts (one with a Windows-1252 umlaut, one empty) and a number
  no_end_byte.dat     a complete record without the end byte
  unknown_type.dat    a record, then a record of the unknown type 2
  text_cut_short.dat  a text record that ends before its NUL
  empty_name.dat      a number with an empty name, no end byte
List files (fuzz/corpus/list_file/):
  in_turn.riff        three entries in turn, persistent position; one name ends in a NUL
  random.riff         two entries at random, each list with another chunk before "FILE"
  version_2.riff      an unsupported version
  big_endian.form     a FORM (big-endian, unpadded) list of two entries
"""
import struct

from corpus import write


def status_files():
    write('status_file', 'one_number.dat', b'\x00A\x00\x01\x00\x00\x00\xff')
    write('status_file', 'mixed.dat',
          b'\x01Name\x00Ute \xe4\x00' b'\x00Punkte\x00\x0c\x00\x00\x00' b'\x01Leer\x00\x00' b'\xff')
    write('status_file', 'no_end_byte.dat', b'\x00A\x00\x07\x00\x00\x00')
    write('status_file', 'unknown_type.dat', b'\x00A\x00\x03\x00\x00\x00\x02B\x00')
    write('status_file', 'text_cut_short.dat', b'\x01T\x00abc')
    write('status_file', 'empty_name.dat', b'\x00\x00\xfe\xff\xff\xff\xff')


def chunk(id, data):
    return id + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')


def riff_list(tag, kind, chunks):
    body = kind + b''.join(chunks)
    return tag + struct.pack('<I', len(body)) + body


def form_chunk(id, data):
    return id + struct.pack('>I', len(data)) + data


def form(kind, chunks):
    body = kind + b''.join(chunks)
    return b'FORM' + struct.pack('>I', len(body)) + body


def lsth(version, settings):
    return struct.pack('>H', version) + bytes(settings) + struct.pack('>i', 0)


def list_files():
    entries = [riff_list(b'LIST', b'FLST', [chunk(b'FILE', n)]) for n in [b'C:\\a.txt', b'C:\\b.txt\0', b'C:\\c']]
    write('list_file', 'in_turn.riff', riff_list(b'RIFF', b'MLST', [chunk(b'LSTH', lsth(1, [0, 1, 0, 0, 0]))] + entries))
    entries = [riff_list(b'LIST', b'FLST', [chunk(b'NOTE', b'x'), chunk(b'FILE', n)]) for n in [b'D:\\x', b'D:\\y']]
    write('list_file', 'random.riff', riff_list(b'RIFF', b'MLST', [chunk(b'LSTH', lsth(1, [1, 0, 0, 0, 0]))] + entries))
    write('list_file', 'version_2.riff',
          riff_list(b'RIFF', b'MLST', [chunk(b'LSTH', lsth(2, [0] * 5)),
                                      riff_list(b'LIST', b'FLST', [chunk(b'FILE', b'C:\\a')])]))
    entries = [form(b'FLST', [form_chunk(b'FILE', n)]) for n in [b'C:\\one', b'C:\\two']]
    write('list_file', 'big_endian.form', form(b'MLST', [form_chunk(b'LSTH', lsth(1, [0] * 5))] + entries))


status_files()
list_files()

#!/usr/bin/env python3
"""Writes the seed corpora of the animation reader (fuzz/corpus/ani_memory/)
and of the anim control readers (fuzz/corpus/anim_control/): RIFF files
with little-endian chunk lengths whose numbers inside are big-endian (in
"ANCT" only the version) and whose texts end in a zero byte.

ani_memory:
  v2_two_bmp     global version 2: an object of one channel, a folder with a
                 mode-2 clip of two frames over two tiny 24-bit BMP images in
                 "AIMG", and a mode-1 clip
  v2_composed    an object of two channels with one child, a mode-0 clip, one
                 BMP image shared by both channels
  v1_tree        header version 1 (global version 1): an "ADAT" list with the
                 root "MPIC" image (a 4 x 2 5-6-5 chunk image) and two empty
                 child places; "AIMG" holds its pixel data with the line table
  mani_one       the old form: "DATA" version 2, one picture of 2 x 1 in
                 "PICD"/"BODY" (read up to the pictures, then refused)

anim_control:
  anc2_both      "ANC2": header version 2, a clip track of two elements (one
                 running backwards), a sound track whose element holds a
                 tiny 8-bit "WAVE" in "FILE", and an empty clip track
  anc2_v1_late   header version 1 after the tracks, an unknown chunk that is
                 skipped, a sound track with an empty "TRKD" list
  anct_v1        "ANCT" version 1: two clip tracks, one element kept, one
                 too short (dropped), one on track 7 (lands on the first);
                 "FILE" names voice.wav beside the file (loaded)
  anct_v2        "ANCT" version 2 with the offset; "FILE" before "DATA" and a
                 sound name with ".." (refused: an empty sound track)
"""
import struct

from corpus import write_all
from make_image_corpora import be16, be32, bmp, chunk, cont, gfxf, ihdr, table_block


def text(s):
    return s + b'\0'


def lst(kind, body):
    return chunk(b'LIST', kind + body)


def form(kind, body):
    return b'RIFF' + struct.pack('<I', 4 + len(body)) + kind + body


def header(version=2):
    head = be16(version) + (be16(2) if version >= 2 else b'')
    return chunk(b'AHDR', head + be32(0) + be32(0) + be32(800) + be32(600) + text(b'seed'))


def channel(image, x=0, y=0):
    return be32(image) + be32(x) + be32(y) + be32(0) + be32(0) + text(b'default') + be32(0) + be32(0)


def obj(oid, channels, parent=0xFFFFFFFF, sub=0xFFFFFFFF):
    return be32(oid) + be32(parent) + be32(sub) + be32(1) + be32(len(channels)) + b''.join(channels)


def objects(records):
    return chunk(b'AOBJ', be16(1) + be32(len(records)) + b''.join(records))


def clip(name, frames, tables):
    body = be16(1) + text(name) + text(b'default') + text(b'default') + be32(frames) + be32(15)
    return chunk(b'ANIM', body + be32(len(tables)) + b''.join(tables))


def table(oid, mode, channels, cells):
    return be32(oid) + be32(1) + be32(mode) + be32(channels) + cells


def folder(name, children):
    return lst(b'ALST', chunk(b'NAME', be16(1) + text(name)) + b''.join(children))


def tiny_bmp(r, g, b):
    return bmp(24, 2, 1, [bytes((b, g, r, b, g, r, 0, 0))])


def images(files):
    data, records, offset = b'', b'', 0
    for ident, f in files:
        records += be32(ident) + be32(offset) + be32(len(f))
        data += f
        offset += len(f)
    return chunk(b'AIMG', data) + chunk(b'ADAT', be32(len(files)) + records)


def v2_two_bmp():
    cells2 = be32(1) + be32(0) + be32(0) + be32(2) + be32(1) + be32(2) + be32(1) + be32(0) + be32(2) + be32(1)
    cells1 = be32(3) + be32(0xFFFFFFFF)
    tree = folder(b'default', [folder(b'walk', [clip(b'go', 2, [table(0, 2, 1, cells2)])]),
                               clip(b'nudge', 1, [table(0, 1, 1, cells1)])])
    return form(b'ANI2', header() + objects([obj(0, [channel(1)])]) + tree +
                images([(1, tiny_bmp(255, 0, 0)), (2, tiny_bmp(0, 255, 0))]))


def v2_composed():
    tree = folder(b'default', [clip(b'still', 1, [table(0, 0, 2, b''), table(1, 0, 1, b'')])])
    return form(b'ANI2', header() + objects([obj(0, [channel(5), channel(5)]), obj(1, [channel(5)], 0, 1)]) +
                tree + images([(5, tiny_bmp(0, 0, 255))]))


def v1_tree(count=None):
    lines = [bytes(range(i * 8, i * 8 + 8)) for i in range(2)]
    pixels = table_block(lines)
    picture = lst(b'MPIC', chunk(b'AINF', be32(0) + be32(0) + be32(len(pixels))) + chunk(b'CONT', cont()) +
                  chunk(b'IHDR', ihdr(4, 2)) + gfxf_chunk())
    counted = chunk(b'ICNT', be32(count)) if count is not None else b''
    adat = lst(b'ADAT', counted + picture + chunk(b'NONE', b'') + chunk(b'NONE', b''))
    tree = folder(b'default', [clip(b'idle', 1, [table(0, 2, 1, be32(0) + be32(1) + be32(1) + be32(4) + be32(2))])])
    return form(b'ANI2', header(1) + objects([obj(0, [channel(0)])]) + tree + chunk(b'AIMG', pixels) + adat)


def gfxf_chunk():
    return chunk(b'GFXF', gfxf(16))


def mani_one():
    body_picture = struct.pack('<II', 2, 1) + b'\0\0' + struct.pack('<II', 18, 20) + b'\x01\x02\x03\x04'
    picd = struct.pack('<III', 1, 0, len(body_picture)) + text(b'pic')
    return form(b'MANI', chunk(b'DATA', be16(2)) + chunk(b'PICD', picd) + chunk(b'BODY', body_picture))


def tiny_wave():
    samples = bytes(range(100, 120))
    fmt = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)
    body = b'WAVE' + chunk(b'fmt ', fmt) + chunk(b'data', samples)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def anc_header(version, x, y, text1, text2=b''):
    body = be16(version) + be32(x & 0xFFFFFFFF) + be32(y & 0xFFFFFFFF) + text(text1)
    return chunk(b'ANCH', body + (text(text2) if version >= 2 else b''))


def track_header(name):
    return chunk(b'TRKH', be16(1) + text(name))


def clip_record(start, end, move_start, move_end, first, last, path, state, name):
    numbers = b''.join(be32(v & 0xFFFFFFFF) for v in (start, end, move_start, move_end, first, last))
    return numbers + text(path) + text(state) + text(name) + text(state)


def clip_track(name, records):
    return lst(b'TRKN', track_header(name) + chunk(b'TRKD', be32(len(records)) + b''.join(records)))


def sound_track(name, sounds):
    elems = b''.join(chunk(b'SDTA', be32(start) + text(n)) + chunk(b'FILE', f) for start, n, f in sounds)
    return lst(b'TRKS', track_header(name) + lst(b'TRKD', elems))


def anc2_both():
    clips = clip_track(b'clips', [clip_record(0, 500, 100, 400, 0, 3, b'', b'default', b'walk'),
                                  clip_record(200, 900, 300, 800, 6, 2, b'people', b'idle', b'wave')])
    return form(b'ANC2', anc_header(2, 5, -7, b'first', b'second') + clips +
                sound_track(b'voice', [(100, b'a.wav', tiny_wave())]) + clip_track(b'empty', []))


def anc2_v1_late():
    return form(b'ANC2', sound_track(b'quiet', []) + chunk(b'XTRA', be32(1)) +
                clip_track(b'c', [clip_record(-40, 60, 0, 50, 7, 7, b'a\\b', b'', b'')]) + anc_header(1, 0, 0, b'old'))


def old_record(name, start, end, move_start, move_end, first, last, track):
    return text(name) + struct.pack('<iiiiiiHH', start, end, move_start, move_end, first, last, track, 0)


def old_data(version, tracks, records, offset=None):
    body = be16(version) + struct.pack('<Hi', tracks, len(records)) + b''.join(records)
    return chunk(b'DATA', body + (struct.pack('<ii', *offset) if offset else b''))


def old_file(sound, header_text):
    return chunk(b'FILE', text(sound) + text(header_text))


def anct_v1():
    records = [old_record(b'kept', 100, 140, 100, 140, 0, 1, 1), old_record(b'short', 0, 39, 0, 39, 0, 0, 0),
               old_record(b'seven', 0, 1000, 10, 900, 4, 2, 7)]
    return form(b'ANCT', old_data(1, 2, records) + old_file(b'voice.wav', b' old'))


def anct_v2():
    records = [old_record(b'walk', 0, 400, 0, 400, 0, 9, 0)]
    return form(b'ANCT', old_file(b'..\\voice.wav', b'') + old_data(2, 1, records, (12, -34)))


if __name__ == '__main__':
    write_all('ani_memory', {
        'v2_two_bmp': v2_two_bmp(),
        'v2_composed': v2_composed(),
        'v1_tree': v1_tree(),
        'mani_one': mani_one(),
    })
    write_all('ani_stream', {
        'v2_two_bmp': v2_two_bmp(),
        'v2_composed': v2_composed(),
        'v1_tree': v1_tree(),
        'v1_icnt': v1_tree(1),
    })
    write_all('anim_control', {
        'anc2_both': anc2_both(),
        'anc2_v1_late': anc2_v1_late(),
        'anct_v1': anct_v1(),
        'anct_v2': anct_v2(),
    })

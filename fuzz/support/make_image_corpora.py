#!/usr/bin/env python3
"""Writes the seed corpora of the image fuzz targets, in the shapes the
engine's own writers give (little-endian RIFF lengths, big-endian fields in
the chunks, line tables of offsets).

Image files (fuzz/corpus/image_load/ and fuzz/corpus/image_data/):
  mpic_565_table     a 4 x 2 5-6-5 chunk image with its line table
  mpic_palette       a 3 x 2 8-bit chunk image with a palette of 4 entries
  mpic_no_memory     "CONT", "IHDR" and "GFXF" only
  mpic_packed        a 4 x 2 5-6-5 image of run-length packed lines
  mpic_v1_modes      a version 1 "GFXF" with the old alpha mode 2
  mypx_plain         an older chunk image, uncompressed, after a chunk of odd length
  mypx_packed        the same, line-packed with a table counted from the chunk
  bmp_pal8_bottom_up an 8-bit bitmap of 16 colours, bottom-up
  bmp_rgb24_top_down a 24-bit bitmap, top-down, with a gap before the pixels
  jpeg_rgb           an 8 x 8 baseline JPEG (libjpeg quality 70, as the writer makes it)
  jpeg_grey          the same picture in greyscale
  jpeg_cut           the RGB JPEG cut in half, inside its tables (refused)
  jpeg_scan_cut      the RGB JPEG without its last 10 bytes (ends with a padded marker)
  rla_rgb_matte      a 3 x 2 RLA with colour, matte and a "Z" channel
  rla_16_bits        an RLA with 16-bit colour channels (refused)
  emf_rectangle      a 40 x 30 enhanced metafile: null pen, a red brush, a rectangle
  wmf_plain          a plain Windows metafile (rendered at 100 x 75): brush, null pen, rectangle
  wmf_placeable      the same behind a placeable header whose box is one inch at 1440 units
Chunks (fuzz/corpus/mpic_chunk/), led by the mode byte:
  chunks_565         the chunks of mpic_565_table after the form type
  chunks_packed      the chunks of mpic_packed
  data_565           mode 1, format 6, 4 x 2, the "DATA" block of mpic_565_table
  data_packed        mode 1, format 14, 4 x 2, the packed block
  data_short         mode 1, format 6, 4 x 2, a block four bytes short
"""
import struct

from corpus import write

JPEG_RGB = bytes.fromhex(
    'ffd8ffe000104a46494600010100000100010000ffdb0043000a07070807060a0808080b0a0a0b0e18100e0d0d0e1d15'
    '161118231f2524221f2221262b372f26293429212230413134393b3e3e3e252e4449433c48373d3e3bffdb0043010a0b'
    '0b0e0d0e1c10101c3b2822283b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b'
    '3b3b3b3b3b3b3b3b3b3b3b3b3b3bffc00011080008000803012200021101031101ffc4001f0000010501010101010100'
    '000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203000411051221'
    '31410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a'
    '434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596979899'
    '9aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1'
    'f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405060708090a0bffc400b51100'
    '020102040403040705040400010277000102031104052131061241510761711322328108144291a1b1c109233352f015'
    '6272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a63646566676869'
    '6a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4'
    'c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f002d'
    '963f06f86d2e23453a85cfeeace338fbd8e5c83d42f5e9d481c668a28aa4b99bb846a38ad12fb93fccffd9')
JPEG_GREY = bytes.fromhex(
    'ffd8ffe000104a46494600010100000100010000ffdb0043000a07070807060a0808080b0a0a0b0e18100e0d0d0e1d15'
    '161118231f2524221f2221262b372f26293429212230413134393b3e3e3e252e4449433c48373d3e3bffc0000b080008'
    '000801011100ffc4001f0000010501010101010100000000000000000102030405060708090a0bffc400b51000020103'
    '03020403050504040000017d01020300041105122131410613516107227114328191a1082342b1c11552d1f024336272'
    '82090a161718191a25262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475'
    '767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9'
    'cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffda0008010100003f00cdd17c17f77f75fa'
    '57ffd9')


def be16(v):
    return struct.pack('>H', v)


def be32(v):
    return struct.pack('>I', v)


def chunk(cid, data):
    return cid + struct.pack('<I', len(data)) + data + (b'\0' if len(data) & 1 else b'')


def riff(chunks):
    return b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'MPIC' + chunks


def cont(name=b'Bild'):
    return be16(3) + name + b'\0' + b'\0' + be32(3) + be32(0) + be32(4) + be32(2) + be32(0) + be32(0)


def ihdr(w, h):
    return be16(1) + be32(w) + be32(h) + be32(0) + be32(0)


def gfxf(color, alpha=(0, 0, 0), z=(0, 0, 0), struct_flags=1, interleave=(2, 0, 0), align=4,
         packs=(0, 0, 0, 0), palette=b'', version=3):
    head = be16(version) + be16(color) + be16(color) + b''.join(be16(v) for v in alpha + z)
    head += be16(struct_flags) + b''.join(be16(v) for v in interleave) + be32(align)
    head += b''.join(be16(v) for v in packs) + be16(1) + be16(1) + be32(len(palette) // 4)
    return head + palette


def table_block(lines):
    """A line table of offsets followed by the lines."""
    table = b''
    offset = 4 * len(lines)
    for line in lines:
        table += struct.pack('<I', offset)
        offset += len(line)
    return table + b''.join(lines)


def mpic_565():
    lines = [bytes(range(i * 8, i * 8 + 8)) for i in range(2)]
    return cont() + ihdr(4, 2), gfxf(16), table_block(lines)


def mpic_packed():
    # 4 pixels of 16 bits: a literal of two words, then a run of two.
    line = struct.pack('<h', 2) + b'\x01\x02\x03\x04' + struct.pack('<h', -2) + b'\x1f\xf8'
    return cont() + ihdr(4, 2), gfxf(16, packs=(2, 0, 0, 0)), table_block([line, line])


def mypx(packed):
    lines = [b'\x01\x02\x03', b'\x04\x04\x04', b'\x07\x07\x01', b'\x00\x03\x05']
    if packed:
        codes = [b'\x03' + lines[0], b'\xfd\x04', b'\xfe\x07\x01\x01', b'\x03' + lines[3]]
        body = b'z' * 10
        offset = 10 + 16
        for c in codes:
            body += struct.pack('<I', offset)
            offset += len(c)
        body += b''.join(codes)
    else:
        body = b''.join(lines)
    info = be16(2) + be32(3) + be32(2) + b'\0' + (b'\x0a' if packed else b'\0') + be32(0) * 4
    chunks = b'ODD1' + be32(3) + b'abc' + b'INFO' + be32(len(info)) + info + b'BODY' + be32(len(body)) + body
    return b'FORM' + be32(4 + len(chunks)) + b'MYPX' + chunks


def bmp(bits, width, height, lines, palette=b'', colors_used=0, gap=b''):
    pixels = b''.join(lines)
    off = 14 + 40 + len(palette) + len(gap)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, colors_used, 0)
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + info + palette + gap + pixels


def rla(colour_bits=8):
    header = bytearray(740)
    struct.pack_into('>8h', header, 0, 0, 2, 0, 1, 0, 2, 0, 1)  # window, active window 3 x 2
    struct.pack_into('>5h', header, 16, 0, 0, 3, 1, 1)         # frame, storage, channels
    struct.pack_into('>h', header, 26, -2)
    header[400 + 16] = ord('Z')
    struct.pack_into('>5h', header, 658, colour_bits, 0, 8, 0, 8)
    # Each line: 3 colour, 1 matte, 4 depth records; run codes of 3 bytes.
    record = struct.pack('>H', 2) + b'\x02\x80'
    line = record * 8
    table_at = 740
    first = table_at + 8
    return bytes(header) + be32(first) + be32(first + len(line)) + line + line


def emf_rectangle():
    def record(kind, payload):
        return struct.pack('<II', kind, 8 + len(payload)) + payload
    body = record(37, struct.pack('<I', 0x80000008))              # select the stock null pen
    body += record(39, struct.pack('<IIII', 1, 0, 0x0000FF, 0))   # a red brush in slot 1
    body += record(37, struct.pack('<I', 1))
    body += record(43, struct.pack('<iiii', 5, 5, 30, 20))         # rectangle
    body += record(14, struct.pack('<III', 0, 0, 20))             # end of file
    header = struct.pack('<II4i4iIIIIHHIII', 1, 88, 0, 0, 40, 30, 0, 0, 0, 0, 0x464D4520, 0x10000,
                         88 + len(body), 6, 2, 0, 0, 0, 0)
    return header + struct.pack('<4i', 1024, 768, 0, 0) + body


def wmf_plain():
    def record(function, params):
        return struct.pack('<IH', 3 + len(params) // 2, function) + params
    body = record(0x02FC, struct.pack('<HIH', 0, 0x0000FF, 0))     # a brush
    body += record(0x012D, struct.pack('<H', 0))
    body += record(0x02FA, struct.pack('<HhhI', 5, 0, 0, 0))       # a null pen
    body += record(0x012D, struct.pack('<H', 1))
    body += record(0x041B, struct.pack('<4h', 30, 50, 10, 10))     # rectangle (bottom, right, top, left)
    body += record(0, b'')
    return struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + len(body) // 2, 2, 16, 0) + body


def wmf_placeable():
    key = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1440, 1440, 1440, 0)
    return key + struct.pack('<H', 0) + wmf_plain()


def image_seeds():
    c, g, d = mpic_565()
    pc, pg, pd = mpic_packed()
    palette = b''.join(bytes((i * 60, i * 40, i * 20, 0)) for i in range(4))
    v1 = gfxf(16, alpha=(8, 8, 2), interleave=(2, 6, 0), version=1)
    seeds = {
        'mpic_565_table': riff(chunk(b'CONT', c[:len(cont())]) + chunk(b'IHDR', c[len(cont()):]) +
                               chunk(b'GFXF', g) + chunk(b'DATA', d)),
        'mpic_palette': riff(chunk(b'CONT', cont()) + chunk(b'IHDR', ihdr(3, 2)) +
                             chunk(b'GFXF', gfxf(8, palette=palette)) +
                             chunk(b'DATA', table_block([b'\x00\x01\x02\x03', b'\x03\x02\x01\x00']))),
        'mpic_no_memory': riff(chunk(b'CONT', cont()) + chunk(b'IHDR', ihdr(8, 8)) + chunk(b'GFXF', gfxf(16))),
        'mpic_packed': riff(chunk(b'CONT', cont()) + chunk(b'IHDR', ihdr(4, 2)) + chunk(b'GFXF', pg) +
                            chunk(b'DATA', pd)),
        'mpic_v1_modes': riff(chunk(b'IHDR', ihdr(2, 1)) + chunk(b'GFXF', v1)),
        'mypx_plain': mypx(False),
        'mypx_packed': mypx(True),
        'bmp_pal8_bottom_up': bmp(8, 3, 2, [b'\x01\x02\x03\0', b'\x04\x05\x06\0'],
                                  b''.join(bytes((i, i, i, 0)) for i in range(16)), 16),
        'bmp_rgb24_top_down': bmp(24, 1, -2, [b'\x01\x02\x03\0', b'\x04\x05\x06\0'], gap=b'gap!'),
        'jpeg_rgb': JPEG_RGB,
        'jpeg_grey': JPEG_GREY,
        'jpeg_cut': JPEG_RGB[:len(JPEG_RGB) // 2],
        'jpeg_scan_cut': JPEG_RGB[:-10],
        'rla_rgb_matte': rla(),
        'rla_16_bits': rla(16),
        'emf_rectangle': emf_rectangle(),
        'wmf_plain': wmf_plain(),
        'wmf_placeable': wmf_placeable(),
    }
    for folder in ('image_load', 'image_data'):
        for name, data in seeds.items():
            write(folder, name, data)
    return c, g, d, pc, pg, pd


def chunk_seeds(c, g, d, pc, pg, pd):
    cont_len = len(cont())
    write('mpic_chunk', 'chunks_565', b'\0' + chunk(b'CONT', c[:cont_len]) + chunk(b'IHDR', c[cont_len:]) +
          chunk(b'GFXF', g) + chunk(b'DATA', d))
    write('mpic_chunk', 'chunks_packed', b'\0' + chunk(b'CONT', pc[:cont_len]) + chunk(b'IHDR', pc[cont_len:]) +
          chunk(b'GFXF', pg) + chunk(b'DATA', pd))
    write('mpic_chunk', 'data_565', bytes((1, 5, 4, 2)) + d)
    write('mpic_chunk', 'data_packed', bytes((1, 13, 4, 2)) + pd)
    write('mpic_chunk', 'data_short', bytes((1, 5, 4, 2)) + d[:-4])


if __name__ == '__main__':
    chunk_seeds(*image_seeds())

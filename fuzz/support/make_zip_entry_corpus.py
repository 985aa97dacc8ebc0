#!/usr/bin/env python3
"""Writes the seed archives of the zip_entry fuzz target.

Each seed shows one case the entry reader must handle:
  deflated.zip      two deflated entries, one inside a folder
  stored.zip        an entry stored without compression
  no_entries.zip    an archive holding only its end record
  empty_entry.zip   an entry of length 0 beside a real one
  comment.zip       an archive comment after the central directory
  bzip2.zip         a compression method the reader does not support
  bad_crc.zip       an entry whose checksum does not match its data
  huge_size.zip     a central record claiming 4 GiB - 1 uncompressed bytes
  truncated.zip     an archive cut off inside its central directory

    fuzz/support/make_zip_entry_corpus.py [folder]   (default fuzz/corpus/zip_entry)
"""
import io
import os
import struct
import sys
import zipfile


def archive(entries, method=zipfile.ZIP_DEFLATED, comment=b""):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=method) as z:
        z.comment = comment
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, data)
    return out.getvalue()


def patch_central(data, offset, fmt, value):
    """Changes a field of the first central-directory record."""
    at = data.index(b"PK\x01\x02") + offset
    return data[:at] + struct.pack(fmt, value) + data[at + struct.calcsize(fmt):]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "corpus", "zip_entry")
    os.makedirs(folder, exist_ok=True)
    text = b"".join(b"line %d of the room script\n" % i for i in range(200))
    seeds = {
        "deflated.zip": archive([("readme.txt", b"Hallo Welt\n"), ("maps/room1.dat", text)]),
        "stored.zip": archive([("raw.bin", bytes(range(256)))], zipfile.ZIP_STORED),
        "no_entries.zip": archive([]),
        "empty_entry.zip": archive([("empty", b""), ("one", b"1")]),
        "comment.zip": archive([("a", b"abc")], comment=b"archive comment"),
        "bzip2.zip": archive([("b.txt", text)], zipfile.ZIP_BZIP2),
        "bad_crc.zip": patch_central(archive([("c.txt", text)]), 16, "<I", 0x12345678),
        "huge_size.zip": patch_central(archive([("h.txt", text)]), 24, "<I", 0xFFFFFFFF),
    }
    whole = archive([("t1", text), ("t2", text)])
    seeds["truncated.zip"] = whole[: whole.index(b"PK\x01\x02") + 30]
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

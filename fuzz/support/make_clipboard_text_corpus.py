#!/usr/bin/env python3
"""Writes the seeds of the clipboard_text fuzz target: the bytes another
program puts on the clipboard as CF_TEXT, one file each:
  plain.bin            "Hallo" and its NUL, as Windows programs offer text
  no_nul.bin           text that runs to the end of its block
  empty.bin            an empty block
  nul_only.bin         a block holding only the NUL
  early_nul.bin        a NUL in the middle: the rest is not text
  umlauts.bin          Windows-1252 umlauts and the euro sign
  length_prefix.bin    a four-byte length before the text, read as text too
  long.bin             4096 bytes without NUL

    fuzz/support/make_clipboard_text_corpus.py [folder]   (default fuzz/corpus/clipboard_text)
"""
import os
import sys

SEEDS = {
    'plain.bin': b'Hallo\0',
    'no_nul.bin': b'ohne Ende',
    'empty.bin': b'',
    'nul_only.bin': b'\0',
    'early_nul.bin': b'vorne\0hinten\0',
    'umlauts.bin': b'Gr\xfc\xdfe \x80 K\xf6ln\0',
    'length_prefix.bin': b'\x05\x00\x00\x00Hallo',
    'long.bin': b'x' * 4096,
}

here = os.path.dirname(os.path.abspath(__file__))
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'corpus', 'clipboard_text')
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)

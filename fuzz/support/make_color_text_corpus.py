#!/usr/bin/env python3
"""Writes the seed texts of the color_text fuzz target, the cases of the
colour-text table test, one file each:
  rgb_upper.txt        "#FF8000": red, green, blue, opaque, accepted
  rgb_lower.txt        "#ff8000": lower-case digits read the same
  rgba.txt             "#FF800080": with an alpha pair
  too_short.txt        "#FF80": fails, colour unchanged
  bad_alpha.txt        "#FF8000GG": fails after setting the opaque colour
  long_alpha.txt       "#FF80008000": sets the alpha, yet fails
  no_hash.txt          "FF8000": fails, colour unchanged
  odd_alpha.txt        "#FF80008": one alpha digit only
  bad_colour.txt       "#FF80G0": a bad colour digit
  hash_only.txt        "#": nothing after the mark

    fuzz/support/make_color_text_corpus.py [folder]   (default fuzz/corpus/color_text)
"""
import os
import sys

SEEDS = {
    'rgb_upper.txt': b'#FF8000',
    'rgb_lower.txt': b'#ff8000',
    'rgba.txt': b'#FF800080',
    'too_short.txt': b'#FF80',
    'bad_alpha.txt': b'#FF8000GG',
    'long_alpha.txt': b'#FF80008000',
    'no_hash.txt': b'FF8000',
    'odd_alpha.txt': b'#FF80008',
    'bad_colour.txt': b'#FF80G0',
    'hash_only.txt': b'#',
}

here = os.path.dirname(os.path.abspath(__file__))
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'corpus', 'color_text')
os.makedirs(folder, exist_ok=True)
for name, text in SEEDS.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(text)

#!/usr/bin/env python3
"""Writes the seeds of the container_write fuzz target from the container seeds.

A seed is a 16-bit little-endian container length, the container, then changes
of three bytes (kind, a, b): kind % 6 is 0 create and write, 1 save through
RSaveFile, 2 rename, 3 remove, 4 append to a file, 5 remove the folder "d";
kind 0x80 and above works in the folder "d". Each seed shows:
  fresh_creates       a fresh container: files created, written and saved over
  small_tree_changes  files and a folder: renames, removals, appends, saves
  list_block_removes  45 entries: removals and renames that move list pairs
  continuation_save   a file past the header's list saved over and removed
  old_layout_writes   the older free-list layout, converted, then written
  leaked_block        a block handed out but never linked (the 0x99 pattern
                      appended and counted): the first pass gives it back
  cut_rename          a pair whose hash does not match its header's name, as
                      a rename cut short leaves it: the first pass drops it
  truncated           a container cut off inside a file: the pass leaves it as
                      it is and the changes meet the damage

    fuzz/support/make_container_write_corpus.py [folder]   (default fuzz/corpus/container_write)
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTAINERS = os.path.join(HERE, "..", "corpus", "container")


def container(name):
    with open(os.path.join(CONTAINERS, name), "rb") as f:
        return bytearray(f.read())


def seed(volume, changes):
    return struct.pack("<H", len(volume)) + bytes(volume) + bytes(b for change in changes for b in change)


def leaked(volume):
    count = struct.unpack_from("<I", volume, 129)[0]
    volume += b"\x99" + b"\xff" * 8 + b"\x00" * 503
    struct.pack_into("<I", volume, 129, count + 1)
    return volume


def cut_rename(volume):
    # The root's first pair (header offset 181) gets the hash of another name.
    root = 2 * 512
    hash_ = struct.unpack_from("<I", volume, root + 181)[0]
    struct.pack_into("<I", volume, root + 181, (hash_ + 256) % (512 * 256))
    return volume


SEEDS = {
    "fresh_creates": seed(container("fresh.fsy"), [(0, 1, 3), (0, 2, 20), (1, 1, 30), (4, 2, 5), (0x80, 3, 2)]),
    "small_tree_changes": seed(container("small_tree.fsy"), [(2, 1, 4), (3, 4, 0), (4, 0, 30), (1, 0, 2), (5, 0, 0)]),
    "list_block_removes": seed(container("list_block.fsy"), [(3, 0, 0), (0, 5, 1), (2, 5, 2), (3, 2, 0)]),
    "continuation_save": seed(container("continuation.fsy"), [(1, 0, 200), (1, 0, 10), (3, 0, 0)]),
    "old_layout_writes": seed(container("old_layout.fsy"), [(0, 1, 40), (3, 1, 0), (0, 2, 1)]),
    "leaked_block": seed(leaked(container("small_tree.fsy")), [(0, 1, 2)]),
    "cut_rename": seed(cut_rename(container("small_tree.fsy")), [(1, 2, 3)]),
    "truncated": seed(container("continuation.fsy")[:512 * 20], [(4, 0, 9), (1, 0, 1)]),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "corpus", "container_write")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

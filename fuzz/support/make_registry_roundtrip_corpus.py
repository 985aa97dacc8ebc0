#!/usr/bin/env python3
"""Writes the seed files of the registry_roundtrip fuzz target.

Each seed is a user hive file that shows one case the loader and the first
save must handle:
  empty.reg         an empty file
  saved.reg         a file as a save writes it, with every value form
  bad_byte.reg      UTF-8 lines and one Windows-1252 line among them
  cp1252.reg        a file written in Windows-1252 throughout
  comments.reg      comments of both kinds, which the save keeps in hkcu.bak
  skipped.reg       unsound value lines and an unsound section with its values
  deep.reg          a key 512 levels deep (kept) and one 513 deep (skipped)
  bom_crlf.reg      a UTF-8 byte order mark and CRLF line ends
  escapes.reg       every escape, a NUL inside a text and the default value
  duplicates.reg    one value set twice and keys differing only in case

    fuzz/support/make_registry_roundtrip_corpus.py [folder]
    (default fuzz/corpus/registry_roundtrip)
"""
import os
import sys


def deep_path(levels):
    return "\\".join("k%d" % i for i in range(levels))


SEEDS = {
    "empty.reg": b"",
    "saved.reg": (
        "; kulisse registry hive, UTF-8\n"
        "\"AtRoot\"=dword:00000001\n"
        "\n[Software]\n"
        "\n[Software\\Firma\\Spielst\u00e4nde]\n"
        "\"Text\"=\"Gr\u00fc\u00dfe\"\n"
        "\"Number\"=dword:deadbeef\n"
        "\"Blob\"=hex:01,02,ff\n"
        "\"Empty\"=hex:\n"
        "\"Short\"=hex(4):01,02\n"
        "\"Multi\"=hex(7):61,00,00\n"
    ).encode("utf-8"),
    "bad_byte.reg": (
        "[Software\\Firma]\n\"Gruss\"=\"Gr\u00fc\u00dfe\"\n".encode("utf-8")
        + "\"Name\"=\"M\u00fcller \u20ac\"\n".encode("cp1252")
        + "\"Euro\"=\"\u20ac\"\n".encode("utf-8")
    ),
    "cp1252.reg": "[Software\\Spielst\u00e4nde]\n\"Name\"=\"M\u00fcller \u20ac\"\n".encode("cp1252"),
    "comments.reg": (
        "; Notiz des Spielers\n"
        "[Software\\Firma]\n"
        "# noch eine Notiz\n"
        "\"Wert\"=dword:2a\n"
    ).encode("utf-8"),
    "skipped.reg": (
        "[Software\\Firma]\n"
        "\"Gut\"=dword:1\n"
        "kaputt\n"
        "\"Zu lang\"=dword:123456789\n"
        "\"Offen\"=\"ohne Ende\n"
        "[Software\\\\Leer]\n"
        "\"Weg\"=dword:1\n"
        "[Software\\Wieder]\n"
        "\"Da\"=hex:00\n"
    ).encode("utf-8"),
    "deep.reg": (
        "[%s]\n\"Kept\"=dword:1\n[%s]\n\"Lost\"=dword:1\n" % (deep_path(512), deep_path(513))
    ).encode("utf-8"),
    "bom_crlf.reg": b"\xef\xbb\xbf[Software\\Firma]\r\n\"Wert\"=\"Hallo\"\r\n  \"Zahl\" = DWORD:7  \r\n",
    "escapes.reg": (
        "[Software\\Firma]\n"
        "\"\"=\"default\"\n"
        "\"Escapes\"=\"\\\\ \\\" \\n \\r \\t \\x81 \\x00 end\"\n"
        "\"Na\\\"me\"=hex(1):61,00,62,00\n"
    ).encode("utf-8"),
    "duplicates.reg": (
        "[Software\\Firma]\n\"Wert\"=dword:1\n\"WERT\"=dword:2\n[SOFTWARE\\firma\\Kind]\n[software\\FIRMA\\kind]\n"
    ).encode("utf-8"),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "corpus", "registry_roundtrip")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()

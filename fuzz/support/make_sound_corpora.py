#!/usr/bin/env python3
"""Writes the seed sound files of the wave_file fuzz target
(fuzz/corpus/wave_file/) and, the same files, of the stream_sound target
(fuzz/corpus/stream_sound/: the streamed player's sound elements). The Ogg
Vorbis sounds of sound-theme-freedesktop join both as a seed folder outside
the repository.

Each seed shows one case the sound readers must handle:
  pcm8_mono.wav        8-bit unsigned mono PCM at 8000 Hz
  pcm8_stereo.wav      8-bit stereo PCM with an odd data length (padded)
  pcm16_mono.wav       16-bit mono PCM at 22050 Hz, a 16-byte "fmt "
  pcm16_stereo.wav     16-bit stereo PCM at 44100 Hz
  mulaw_mono.wav       G.711 mu-law (tag 7), expanded to 16 bits when played
  fmt18.wav            an 18-byte "fmt " with extra size 0
  fmt40.wav            a 40-byte "fmt " (an extensible header) before the data
  odd_data.wav         16-bit data of an odd length, so one byte is left over
  truncated_data.wav   a "data" chunk claiming more bytes than the file holds
  list_chunk.wav       an extra "LIST" chunk after the data, kept on save
  no_data.wav          a "fmt " but no "data"
  ogg_stub.oga         "OggS" and a few bytes: accepted, never played
"""
import struct

from corpus import write_all


def chunk(name, data):
    pad = b"\0" if len(data) % 2 else b""
    return name + struct.pack("<I", len(data)) + data + pad


def fmt(tag, channels, rate, bits, length=16):
    align = channels * ((bits + 7) // 8)
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
    return chunk(b"fmt ", body + b"\0" * (length - len(body)))


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def samples16(count, step=997):
    return b"".join(struct.pack("<h", (i * step) % 65536 - 32768) for i in range(count))


def main():
    truncated = riff(fmt(1, 1, 22050, 16), b"data" + struct.pack("<I", 4000) + samples16(50))
    seeds = {
        "pcm8_mono.wav": riff(fmt(1, 1, 8000, 8), chunk(b"data", bytes(range(0, 256, 3)))),
        "pcm8_stereo.wav": riff(fmt(1, 2, 11025, 8), chunk(b"data", bytes(range(101)))),
        "pcm16_mono.wav": riff(fmt(1, 1, 22050, 16), chunk(b"data", samples16(300))),
        "pcm16_stereo.wav": riff(fmt(1, 2, 44100, 16), chunk(b"data", samples16(400))),
        "mulaw_mono.wav": riff(fmt(7, 1, 8000, 8), chunk(b"data", bytes(range(256)))),
        "fmt18.wav": riff(fmt(1, 1, 16000, 16, 18), chunk(b"data", samples16(64))),
        "fmt40.wav": riff(fmt(1, 2, 48000, 16, 40), chunk(b"data", samples16(128))),
        "odd_data.wav": riff(fmt(1, 1, 44100, 16), chunk(b"data", samples16(20) + b"\x7f")),
        "truncated_data.wav": truncated,
        "list_chunk.wav": riff(fmt(1, 1, 8000, 8), chunk(b"data", b"\x80" * 40),
                               chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Glocke\0"))),
        "no_data.wav": riff(fmt(1, 1, 8000, 8)),
        "ogg_stub.oga": b"OggS\0\x02" + b"\0" * 22,
    }
    write_all("wave_file", seeds)
    write_all("stream_sound", seeds)


if __name__ == "__main__":
    main()

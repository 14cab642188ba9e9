#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into OUT: cue files of real layouts
(8-, 16-, 24- and 32-bit PCM and 32-bit float, mono and stereo, 8 to 48 kHz,
cut short, with odd and unknown chunks, two data chunks, an empty one) and
the two files that no cue can be; small PNG pictures of each colour type;
the command names. Run by the build of the fuzz preset."""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
from no_cue_files import endless_mp3_cue, one_hertz_cue  # noqa: E402

RATES = [8000, 11025, 22050, 44100, 48000]


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(rate, channels, bits, tag=1, extra=b""):
    block = channels * ((bits + 7) // 8)
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits) + extra
    return chunk(b"fmt ", body)


def samples(rate, channels, bits, tag, ms=20):
    out = bytearray()
    for i in range(rate * ms // 1000):
        value = 0.5 * math.sin(2 * math.pi * 440 * i / rate)
        for _ in range(channels):
            if tag == 3:
                out += struct.pack("<f", value)
            elif bits == 8:
                out += struct.pack("<B", round(128 + value * 127))
            else:
                full = round(value * (2 ** (bits - 1) - 1))
                out += (full & ((1 << bits) - 1)).to_bytes(bits // 8, "little")
    return bytes(out)


def waves():
    files = {}
    for tag, bits in [(1, 8), (1, 16), (1, 24), (1, 32), (3, 32)]:
        for channels in (1, 2):
            for rate in RATES:
                name = f"{'float' if tag == 3 else 'pcm'}{bits}_{channels}ch_{rate}.wav"
                files[name] = riff(fmt(rate, channels, bits, tag),
                                   chunk(b"data", samples(rate, channels, bits, tag)))
    plain = riff(fmt(48000, 1, 16), chunk(b"data", samples(48000, 1, 16, 1)))
    tone = samples(22050, 2, 16, 1)
    files.update({
        "cut_in_data.wav": plain[:len(plain) // 2],
        "cut_in_format.wav": plain[:30],
        "odd_list_chunk.wav": riff(fmt(22050, 2, 16), chunk(b"LIST", b"INFOabc"),
                                   chunk(b"data", tone)),
        "fact_chunk.wav": riff(fmt(44100, 1, 16, extra=b"\0\0"),
                               chunk(b"fact", struct.pack("<I", 882)),
                               chunk(b"data", samples(44100, 1, 16, 1))),
        "two_data_chunks.wav": riff(fmt(22050, 2, 16), chunk(b"data", tone[:400]),
                                    chunk(b"data", tone)),
        "empty_data.wav": riff(fmt(44100, 2, 16), chunk(b"data", b"")) + tone,
        "extensible.wav": riff(chunk(b"fmt ", struct.pack("<HHIIHHHHIH14s", 0xFFFE, 2, 48000,
                                                          192000, 4, 16, 22, 16, 3, 1,
                                                          bytes.fromhex("000000001000800000aa00389b71"))),
                               chunk(b"data", samples(48000, 2, 16, 1))),
        "riff_size_beyond.wav": b"RIFF" + struct.pack("<I", 1 << 30) + plain[8:],
        "one_hertz.wav": one_hertz_cue(),
        "endless_mp3.wav": endless_mp3_cue(),
    })
    return files


def png(width, height, colour, depth, rows, palette=None, interlace=0):
    def part(tag, body):
        return (struct.pack(">I", len(body)) + tag + body
                + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    out = b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", width, height, depth,
                                                               colour, 0, 0, interlace))
    if palette:
        out += part(b"PLTE", palette)
    return out + part(b"IDAT", zlib.compress(raw)) + part(b"IEND", b"")


def pngs():
    w, h = 6, 5
    return {
        "rgba8.png": png(w, h, 6, 8, [b"".join(bytes((x * 40, y * 50, 90, 255 - x * 30))
                                               for x in range(w)) for y in range(h)]),
        "rgb8.png": png(w, h, 2, 8, [bytes(range(y, y + 3 * w)) for y in range(h)]),
        "grey8.png": png(w, h, 0, 8, [bytes(range(y * 10, y * 10 + w)) for y in range(h)]),
        "grey_alpha8.png": png(w, h, 4, 8, [bytes(range(2 * w)) for _ in range(h)]),
        "palette.png": png(w, h, 3, 8, [bytes(x % 3 for x in range(w)) for _ in range(h)],
                           palette=bytes((255, 0, 0, 0, 255, 0, 0, 0, 255))),
        "rgba16.png": png(2, 2, 6, 16, [bytes(range(16)) for _ in range(2)]),
        "interlaced.png": png(w, h, 2, 8, [bytes(3 * w) for _ in range(h)], interlace=1),
        "cut.png": png(w, h, 2, 8, [bytes(3 * w) for _ in range(h)])[:40],
    }


NAMES = ["mnuSTART", "mnuEND", "mnuASOBI", "mnuVER", "mnuE0", "mnuE1", "mnuMAI0", "mnuMAI2",
         "mnuSOKU1", "mnuSOKU3", "mnuE", "mnuHELP"]


def main(out):
    corpora = {"wave": waves(), "png": pngs(),
               "names": {f"{n}.txt": n.encode() for n in NAMES},
               "placement": {"window.bin": struct.pack("<12i", 200, 120, 0, 0, 1280, 1024, 430,
                                                       359, 419, 306, 0, 0)}}
    for corpus, files in corpora.items():
        folder = os.path.join(out, corpus)
        os.makedirs(folder, exist_ok=True)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as seed:
                seed.write(content)


if __name__ == "__main__":
    main(sys.argv[1])

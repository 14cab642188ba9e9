"""Two files that players put in a cue's place and that no cue can be (the
C++ tests build the same bytes, tests/shared/no_cue_files.h): each must play
as silence, and the game go on."""

import struct


def one_hertz_cue():
    """8-bit PCM mono at 1 Hz: one MiB of silence that stands for 12 days,
    and 48 000 samples of each at the sound server's rate."""
    header = bytes.fromhex("52494646 24001000 57415645 666d7420 10000000 0100 0100 01000000"
                           " 01000000 0100 0800 64617461 00001000")
    return header + b"\x80" * (1 << 20)


def endless_mp3_cue():
    """MPEG-1 Layer III in a WAVE file (format tag 0x55), 44.1 kHz mono:
    eight silent frames of 128 kbit/s, the first a Xing header that claims
    0x7fffffff frames, some 2.47e12 samples."""
    frames = b""
    for i in range(8):
        frame = bytearray(417)  # 144 × 128000 / 44100
        frame[0:4] = bytes.fromhex("fffb90c4")
        if i == 0:  # after 17 bytes of side information: "Xing", frames present, frames
            frame[21:33] = b"Xing" + struct.pack(">II", 1, 0x7FFFFFFF)
        frames += frame
    fmt = struct.pack("<HHIIHHHHIHHH", 0x55, 1, 44100, 16000, 1, 0, 12, 1, 2, 417, 1, 1393)
    body = (b"WAVEfmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(frames)) + frames)
    return b"RIFF" + struct.pack("<I", len(body)) + body

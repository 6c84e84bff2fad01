#!/usr/bin/env python3
"""Makes the example desktop's sound assets: two waves and one clip.

The waves are synthesised here from sine tones and a fixed noise sequence.
Each is a 44-byte RIFF/WAVE header (PCM, mono, 8 bits, 22050 samples per
second) followed by unsigned 8-bit samples, 128 being silence:

  CHIME.WAV  a chime: three bell-like tones (C, E and G, each with an
             inharmonic overtone) struck one after the other and dying away
  DRUMS.WAV  a drum pattern of eight steps at 120 beats per minute: bass
             drum (a falling sine), snare (noise over a low tone) and hi-hat
             (short bright noise)

The clip is a 4104-byte header (a short text tag, then zeros) followed by
frames of 64 x 48 bytes, each byte a colour of the default 256-colour
palette and the bottom row first, every frame followed by 8 zero bytes:

  BALL.CLP   24 frames of a red ball bouncing across a dark blue room, one
             whole bounce, so that the clip loops without a jump

The clip file is read as a text stream, which the byte 26 ends, so no byte
of it is 26; the script checks that.

Writes examples/CHIME.WAV, DRUMS.WAV and BALL.CLP.

Usage: python3 tools/make_sounds.py [--check]
  --check  only compare with the files in examples/ and fail if they differ
Standard library only; the output is the same on every run.
"""

import math
import struct
import sys

from generated_files import write_or_check

RATE_HZ = 22050
SILENCE = 128

CLIP_HEADER_BYTES = 4104
CLIP_TRAILER_BYTES = 8
CLIP_WIDTH = 64
CLIP_HEIGHT = 48
CLIP_FRAMES = 24
END_OF_TEXT = 26

# Entries of the default 256-colour palette (see tools/make_pictures.py):
# 0 to 15 the text colours, 16 to 31 a grey ramp, then nine hue wheels of 24.
WHITE = 15
DARK_GREY = 8
ROOM = 32 + 24 * 6 + 0    # dark blue, the sixth wheel
FLOOR = 32 + 24 * 3 + 1   # a deeper blue, the third wheel
BALL = 32 + 24 * 0 + 8    # bright red
BALL_DARK = 32 + 24 * 3 + 8
SHADOW = 16 + 3


def wave_file(samples):
    """The RIFF/WAVE bytes of a list of floats in -1..1."""
    data = bytes(max(1, min(255, SILENCE + round(value * 120))) for value in samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 1,
                         RATE_HZ, RATE_HZ, 1, 8, b"data", len(data))
    assert len(header) == 44
    return header + data


def noise_sequence(count, seed=12345):
    """A fixed sequence of values in -1..1 from a linear congruential generator."""
    values = []
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**31
        values.append(state / 2**30 - 1.0)
    return values


def chime():
    length = int(RATE_HZ * 1.4)
    samples = [0.0] * length
    strikes = [(0.00, 1046.50), (0.18, 1318.51), (0.36, 1567.98)]  # C6, E6, G6
    for start_seconds, frequency in strikes:
        start = int(start_seconds * RATE_HZ)
        for n in range(length - start):
            t = n / RATE_HZ
            tone = math.sin(2 * math.pi * frequency * t) * math.exp(-3.0 * t)
            overtone = 0.4 * math.sin(2 * math.pi * frequency * 2.76 * t) * math.exp(-7.0 * t)
            attack = min(1.0, n / 40)  # no click at the strike
            samples[start + n] += 0.3 * attack * (tone + overtone)
    return samples


def drums():
    step_seconds = 0.25
    pattern = "KHSHKKSH"
    length = int(RATE_HZ * step_seconds * len(pattern))
    samples = [0.0] * length
    noise = noise_sequence(length)
    for index, drum in enumerate(pattern):
        start = int(index * step_seconds * RATE_HZ)
        phase = 0.0
        for n in range(int(step_seconds * RATE_HZ)):
            t = n / RATE_HZ
            if drum == "K":
                frequency = 50 + 70 * math.exp(-25 * t)
                phase += 2 * math.pi * frequency / RATE_HZ
                value = math.sin(phase) * math.exp(-9 * t)
            elif drum == "S":
                value = 0.6 * noise[start + n] * math.exp(-14 * t) + 0.4 * math.sin(
                    2 * math.pi * 180 * t) * math.exp(-20 * t)
            else:
                # The difference of neighbouring noise values keeps the bright part.
                value = 0.5 * (noise[start + n] - noise[start + n - 1]) * math.exp(-45 * t)
            samples[start + n] += 0.9 * value
    return samples


def ball_frame(frame):
    """Rows from the top, each CLIP_WIDTH colours: the ball at its place in one bounce."""
    radius = 7
    floor_top = CLIP_HEIGHT - 6
    phase = frame / CLIP_FRAMES
    # Across and back once per loop; up and down twice (a parabola per bounce).
    across = 1 - abs(2 * phase - 1)
    centre_x = radius + 1 + across * (CLIP_WIDTH - 2 * radius - 3)
    bounce = (2 * phase) % 1.0
    height = 4 * bounce * (1 - bounce)
    centre_y = floor_top - radius - height * (floor_top - 2 * radius - 2)
    rows = []
    for y in range(CLIP_HEIGHT):
        row = []
        for x in range(CLIP_WIDTH):
            dx, dy = x + 0.5 - centre_x, y + 0.5 - centre_y
            if dx * dx + dy * dy <= radius * radius:
                if (dx + 2.5) ** 2 + (dy + 2.5) ** 2 <= 4:
                    colour = WHITE
                elif dx + dy > radius * 0.8:
                    colour = BALL_DARK
                else:
                    colour = BALL
            elif y >= floor_top:
                shadow_half = radius * (0.6 + 0.4 * (1 - height))
                colour = SHADOW if y == floor_top and abs(x + 0.5 - centre_x) <= shadow_half else FLOOR
                if y == CLIP_HEIGHT - 1:
                    colour = DARK_GREY
            else:
                colour = ROOM
            row.append(colour)
        rows.append(row)
    return rows


def clip_file():
    tag = b"KEMT clip 64 x 48, 24 frames\r\n"
    data = bytearray(tag + bytes(CLIP_HEADER_BYTES - len(tag)))
    for frame in range(CLIP_FRAMES):
        for row in reversed(ball_frame(frame)):  # the bottom row first
            data += bytes(row)
        data += bytes(CLIP_TRAILER_BYTES)
    assert END_OF_TEXT not in data, "the clip would end early at byte 26"
    return bytes(data)


def outputs():
    return {
        "CHIME.WAV": wave_file(chime()),
        "DRUMS.WAV": wave_file(drums()),
        "BALL.CLP": clip_file(),
    }


def main():
    return write_or_check(__doc__.splitlines()[0], outputs(), "tools/make_sounds.py")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the example pictures: uncompressed 8-bit BMP files of 160 x 120.

Every picture uses the VGA's default 256-colour palette, the one the
256-colour screen modes start with, so programs show it with "BITMAP" as it
is, and the palette in each file's header is that palette too, for other
viewers. The width is a multiple of 4, so the rows have no filler bytes and
the pixel array begins at byte 1078: the layout the picture commands read.

Writes examples/WHEEL.BMP, SUNSET.BMP, FRACTAL.BMP and TILES.BMP.

Usage: python3 tools/make_pictures.py [--check]
  --check  only compare with the files in examples/ and fail if they differ
Standard library only; the output is the same on every run.
"""

import math
import struct
import sys

from generated_files import write_or_check
WIDTH = 160
HEIGHT = 120
HEADER_BYTES = 14 + 40 + 256 * 4

# The VGA BIOS's default 256-colour table, in levels 0 to 63.
VGA_16 = [
    (0, 0, 0), (0, 0, 42), (0, 42, 0), (0, 42, 42), (42, 0, 0), (42, 0, 42), (42, 21, 0), (42, 42, 42),
    (21, 21, 21), (21, 21, 63), (21, 63, 21), (21, 63, 63), (63, 21, 21), (63, 21, 63), (63, 63, 21),
    (63, 63, 63),
]
GREY_RAMP = [0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63]
HUE_WHEEL_LEVELS = [
    (0, 16, 31, 47, 63), (31, 39, 47, 55, 63), (45, 49, 54, 58, 63),
    (0, 7, 14, 21, 28), (14, 17, 21, 24, 28), (20, 22, 24, 26, 28),
    (0, 4, 8, 12, 16), (8, 10, 12, 14, 16), (11, 12, 13, 15, 16),
]
# Round a wheel from blue: one component climbs (+1) or falls (-1) per leg of four steps.
WHEEL_LEGS = [(0, +1), (2, -1), (1, +1), (0, -1), (2, +1), (1, -1)]

# Palette entries the pictures draw with.
GREY = 16            # 16 to 31: black to white
WHEEL = 32           # 32 + 24 * w + h: wheel w (0 bright and saturated ... 8 dark and pale), hue h
HUES = 24
BLUE, MAGENTA, RED, YELLOW, GREEN, CYAN = 0, 4, 8, 12, 16, 20  # hue steps from blue round the wheel


def vga_palette():
    palette = list(VGA_16) + [(level, level, level) for level in GREY_RAMP]
    for levels in HUE_WHEEL_LEVELS:
        step = [0, 0, 4]
        for component, direction in WHEEL_LEGS:
            for _ in range(4):
                palette.append(tuple(levels[step[i]] for i in range(3)))
                step[component] += direction
    palette += [(0, 0, 0)] * (256 - len(palette))
    return palette


def wheel(brightness, hue):
    """Entry of a hue (0 to 23 from blue) on one of the nine wheels."""
    return WHEEL + HUES * brightness + hue % HUES


def bmp_file(pixels):
    """pixels: rows from the top, each a list of WIDTH palette indices."""
    image = bytearray()
    for row in reversed(pixels):  # BMP rows run from the bottom up
        image += bytes(row)
    palette = bytearray()
    for red, green, blue in vga_palette():
        palette += bytes((blue * 255 // 63, green * 255 // 63, red * 255 // 63, 0))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    header = struct.pack("<2sIHHI", b"BM", HEADER_BYTES + len(image), 0, 0, HEADER_BYTES)
    data = header + info + palette + image
    assert len(header + info + palette) == HEADER_BYTES
    return bytes(data)


def picture(colour_at):
    return [[colour_at(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]


def colour_wheel(x, y):
    """Hues round the centre, bright and saturated inside, paler outwards."""
    dx, dy = x - WIDTH / 2 + 0.5, y - HEIGHT / 2 + 0.5
    radius = math.hypot(dx, dy)
    if radius > 56:
        return GREY + 3 + (x + y) // 40 % 2
    if radius < 6:
        return GREY + 15
    hue = int((math.atan2(dy, dx) + math.pi) / (2 * math.pi) * HUES) % HUES
    return wheel(min(2, int(radius // 19)), hue)


def sunset(x, y):
    """A sun going down over the sea, the sky from dark blue to orange."""
    horizon = 78
    sun_x, sun_y = 104, 70
    if y < horizon:
        if math.hypot(x - sun_x, y - sun_y) < 18:
            return wheel(0, YELLOW) if y < sun_y - 4 or (y // 3) % 2 == 0 else wheel(0, YELLOW - 2)
        band = y * 6 // horizon  # six bands, top to bottom
        return [wheel(6, BLUE), wheel(3, BLUE), wheel(3, MAGENTA), wheel(0, MAGENTA + 2), wheel(0, RED),
                wheel(0, RED + 2)][band]
    depth = y - horizon
    ripple = int(4 * math.sin(x / 7 + depth / 2))
    if abs(x - sun_x + ripple) < 16 - depth // 3 and depth % 4 < 2:
        return wheel(1, YELLOW)
    return wheel(3, BLUE) if depth % 6 < 3 else wheel(6, BLUE + 1)


def fractal(x, y):
    """The Mandelbrot set, points outside coloured by how fast they escape."""
    c = complex(-2.2 + 3.0 * x / WIDTH, -1.125 + 2.25 * y / HEIGHT)
    z = 0j
    for iteration in range(48):
        z = z * z + c
        if abs(z) > 2:
            return wheel(iteration // 8 % 3 * 3, (BLUE + iteration * 3) % HUES)
    return 0


def tiles(x, y):
    """The sixteen text colours as tiles on a grey ramp."""
    tile_x, tile_y = x // 40, y // 30
    inner_x, inner_y = x % 40, y % 30
    if inner_x < 3 or inner_y < 3:
        return GREY + (x + y) * 15 // (WIDTH + HEIGHT)
    return tile_y * 4 + tile_x


PICTURES = {
    "WHEEL.BMP": colour_wheel,
    "SUNSET.BMP": sunset,
    "FRACTAL.BMP": fractal,
    "TILES.BMP": tiles,
}


def main():
    outputs = {name: bmp_file(picture(colour_at)) for name, colour_at in PICTURES.items()}
    return write_or_check(__doc__.splitlines()[0], outputs, "tools/make_pictures.py")


if __name__ == "__main__":
    sys.exit(main())

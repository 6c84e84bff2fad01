#!/usr/bin/env python3
"""Builds the emulated PC's character sets and the standard bitmap font.

The glyphs come from freely licensed console fonts installed by Debian
packages: the VGA-style PSF fonts of console-setup (console-setup-linux) and,
for a 16-line glyph none of those has, GNU Unifont (unifont). Every code page
437 character is mapped to its Unicode code point and looked up there. A
character that an 8- or 14-line font lacks is derived from its 16-line glyph,
and box-drawing glyphs that would not join their neighbours are redrawn from
the font's own lines. The result is checked before anything is written.

Writes:
  platform/video/charsets.cpp   CHARSET_8X8, CHARSET_8X14 and CHARSET_8X16
  examples/fontstd.fnt       the standard font of the interpreter, codes 32..128

Usage: python3 tools/make_fonts.py [--check] [--fonts DIR] [--unifont FILE]
Standard library only.
"""

import argparse
import gzip
import itertools
import struct
import sys
import textwrap
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
CHARSETS_CPP = REPO / "platform" / "video" / "charsets.cpp"
FONTSTD_FNT = REPO / "examples" / "fontstd.fnt"

CONSOLE_FONTS = Path("/usr/share/consolefonts")
UNIFONT_HEX = Path("/usr/share/unifont/unifont.hex")

# The fonts read for each glyph height, best first. All fonts of one height
# must be the same design: a later font only fills characters the earlier
# ones lack, and the script stops if two of them draw a shared character
# differently. The FullGreek fonts are the VGA fonts with every box-drawing
# character in all three sizes; Uni2 adds a few accented letters.
SOURCES = {
    8: ["FullGreek-VGA8.psf.gz", "Uni2-VGA8.psf.gz"],
    14: ["FullGreek-VGA14.psf.gz"],
    16: ["FullGreek-VGA16.psf.gz", "Uni2-VGA16.psf.gz"],
}
HEIGHTS = (8, 14, 16)

# Code page 437 puts graphic symbols where ASCII has control codes; Python's
# cp437 codec maps those bytes to the controls, so they are listed here.
CP437_LOW = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
CP437_HOUSE = 0x2302  # 0x7F


def cp437_to_unicode(code):
    if code < 0x20:
        return CP437_LOW[code]
    if code == 0x7F:
        return CP437_HOUSE
    return ord(bytes([code]).decode("cp437"))


CP437 = [cp437_to_unicode(code) for code in range(256)]

# Other code points that carry the same picture, tried after the usual one.
# The PC's 0x10 and 0x11 are solid triangles, which fonts file under the
# geometric-shape code points rather than the "pointer" ones.
ALTERNATES = {
    0x25BA: [0x25B6],  # ► black right-pointing pointer / triangle
    0x25C4: [0x25C0],  # ◄
    0x00DF: [0x03B2],  # ß, drawn like beta on the PC
    0x00B5: [0x03BC],  # µ
    0x03A9: [0x2126],  # Ω
    0x03A3: [0x2211],  # Σ
    0x03B5: [0x2208],  # ε
    0x03C6: [0x03D5, 0x2205],  # φ
    0x2219: [0x00B7],  # ∙
    0x00A0: [0x0020],  # no-break space
}

# Characters whose shape resembles the one being derived. A missing 8- or
# 14-line glyph is made from the 16-line one with the row mapping that best
# turns these characters' 16-line glyphs into the target font's own.
RESEMBLING = {
    0x00E5: [0x00E0, 0x00E1, 0x00E2, 0x00E4],  # å: a with a mark above
    0x00C5: [0x00C4, 0x00C9, 0x00D6, 0x00DC],  # Å: capitals with marks
    0x00EC: [0x00ED, 0x00EE, 0x00EF],  # ì
    0x00F2: [0x00F3, 0x00F4, 0x00F6],  # ò
    0x20A7: [0x0050, 0x0074, 0x0073],  # ₧
    0x2310: [0x00AC],  # ⌐
    0x221E: [0x006F, 0x0078, 0x0077],  # ∞
    0x2229: [0x006E, 0x0075],  # ∩
    0x2261: [0x003D, 0x00B1],  # ≡
}
RESEMBLING_DEFAULT = [0x0041, 0x0048, 0x004F, 0x0061, 0x006E, 0x0078, 0x003D]

# Box drawing: which sides of each cell a line leaves, in the order up, down,
# left, right; "s" single, "d" double, "." none.
BOX_SIDES = {
    0xB3: "ss..", 0xB4: "sss.", 0xB5: "ssd.", 0xB6: "dds.", 0xB7: ".ds.",
    0xB8: ".sd.", 0xB9: "ddd.", 0xBA: "dd..", 0xBB: ".dd.", 0xBC: "d.d.",
    0xBD: "d.s.", 0xBE: "s.d.", 0xBF: ".ss.", 0xC0: "s..s", 0xC1: "s.ss",
    0xC2: ".sss", 0xC3: "ss.s", 0xC4: "..ss", 0xC5: "ssss", 0xC6: "ss.d",
    0xC7: "dd.s", 0xC8: "d..d", 0xC9: ".d.d", 0xCA: "d.dd", 0xCB: ".ddd",
    0xCC: "dd.d", 0xCD: "..dd", 0xCE: "dddd", 0xCF: "s.dd", 0xD0: "d.ss",
    0xD1: ".sdd", 0xD2: ".dss", 0xD3: "d..s", 0xD4: "s..d", 0xD5: ".s.d",
    0xD6: ".d.s", 0xD7: "ddss", 0xD8: "ssdd", 0xD9: "s.s.", 0xDA: ".s.s",
}


class FontError(Exception):
    pass


class PsfFont:
    """A PC screen font (PSF1 or PSF2) with its Unicode table.

    A glyph's table entry lists the character it was drawn for first; the
    code points after it are stand-ins (a font without double lines files
    ╔ under ┌, for instance). Only the first counts here, so a stand-in is
    never taken for the real thing.
    """

    def __init__(self, path):
        self.name = path.name
        data = path.read_bytes()
        if path.suffix == ".gz":
            data = gzip.decompress(data)
        if data[:2] == b"\x36\x04":
            mode, self.height = data[2], data[3]
            self.width = 8
            count = 512 if mode & 0x01 else 256
            if not mode & 0x06:
                raise FontError(f"{self.name}: no Unicode table")
            start, size = 4, self.height
            entries = self._psf1_table(data[start + count * size:], count)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            _, start, flags, count, size, self.height, self.width = struct.unpack_from("<7I", data, 4)
            if not flags & 0x01:
                raise FontError(f"{self.name}: no Unicode table")
            entries = self._psf2_table(data[start + count * size:], count)
        else:
            raise FontError(f"{self.name}: not a PSF font")
        if self.width != 8:
            raise FontError(f"{self.name}: glyphs are {self.width} pixels wide, not 8")
        self.glyphs = {}
        for index, code_points in enumerate(entries):
            if code_points and code_points[0] not in self.glyphs:
                offset = start + index * size
                self.glyphs[code_points[0]] = data[offset:offset + self.height]

    @staticmethod
    def _psf1_table(table, count):
        entries, current, in_sequence = [], [], False
        for (value,) in struct.iter_unpack("<H", table[: len(table) // 2 * 2]):
            if value == 0xFFFF:
                entries.append(current)
                current, in_sequence = [], False
                if len(entries) == count:
                    break
            elif value == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                current.append(value)
        return entries

    @staticmethod
    def _psf2_table(table, count):
        entries = []
        for raw in table.split(b"\xff")[:count]:
            single = raw.split(b"\xfe")[0]  # sequences of combining characters follow 0xFE
            entries.append([ord(ch) for ch in single.decode("utf-8")])
        return entries


def read_unifont(path):
    """The 8 × 16 glyphs of a Unifont .hex file, as 16 row bytes each."""
    glyphs = {}
    with open(path, encoding="ascii") as lines:
        for line in lines:
            code, _, bits = line.strip().partition(":")
            if len(bits) == 32:
                glyphs[int(code, 16)] = bytes.fromhex(bits)
    return glyphs


def merge_sources(height, fonts_dir):
    """All glyphs of one height from its source fonts, and where each came from."""
    glyphs, origin = {}, {}
    for name in SOURCES[height]:
        font = PsfFont(fonts_dir / name)
        if font.height != height:
            raise FontError(f"{name}: {font.height} lines high, expected {height}")
        for cp, rows in font.glyphs.items():
            if cp not in glyphs:
                glyphs[cp], origin[cp] = rows, name
            elif glyphs[cp] != rows and cp in CP437:
                raise FontError(f"{name} draws U+{cp:04X} unlike {origin[cp]}; "
                                "the sources of one height must share a design")
    return glyphs, origin


def lookup(glyphs, cp):
    for candidate in [cp] + ALTERNATES.get(cp, []):
        if candidate in glyphs:
            return glyphs[candidate]
    return None


def row_mappings(source_rows, target_rows):
    """Ways of fitting source_rows rows into target_rows: each target row is
    one source row (the rest dropped) or the union of a run of neighbours."""
    for kept in itertools.combinations(range(source_rows), target_rows):
        yield tuple((row,) for row in kept)
    for cuts in itertools.combinations(range(1, source_rows), target_rows - 1):
        bounds = (0,) + cuts + (source_rows,)
        yield tuple(tuple(range(bounds[i], bounds[i + 1])) for i in range(target_rows))


def apply_mapping(rows, mapping):
    out = bytearray()
    for group in mapping:
        value = 0
        for row in group:
            value |= rows[row]
        out.append(value)
    return bytes(out)


def hamming(a, b):
    return sum(bin(x ^ y).count("1") for x, y in zip(a, b))


def ink(rows):
    return sum(bin(row).count("1") for row in rows)


def vertical_gaps(rows):
    """The heights of the blank runs between inked rows."""
    inked = [r for r, row in enumerate(rows) if row]
    return [b - a - 1 for a, b in zip(inked, inked[1:]) if b - a > 1]


def derive(cp, tall, target):
    """A glyph for cp in the target font's height, made from its 16-line glyph.

    Of all ways of fitting the 16 rows into the target height, this takes the
    one that best turns resembling characters' 16-line glyphs into the target
    font's own, while losing as little of the glyph's ink as it can and
    shrinking its blank gaps evenly (so that ≡ keeps three even bars).
    """
    height = len(next(iter(target.values())))
    models = [m for m in RESEMBLING.get(cp, []) + RESEMBLING_DEFAULT
              if m in tall and m in target][:4]
    source = tall[cp]
    gaps = vertical_gaps(source)
    best, best_cost = None, None
    for mapping in row_mappings(16, height):
        glyph = apply_mapping(source, mapping)
        new_gaps = vertical_gaps(glyph)
        if len(new_gaps) != len(gaps):
            uneven = 8  # gaps closed up: strokes ran together
        elif gaps:
            shrink = [a - b for a, b in zip(gaps, new_gaps)]
            uneven = max(shrink) - min(shrink)
        else:
            uneven = 0
        cost = sum(hamming(apply_mapping(tall[m], mapping), target[m]) for m in models)
        cost += len(models) * ((ink(source) - ink(glyph)) + 3 * uneven)
        if best_cost is None or cost < best_cost:
            best, best_cost = glyph, cost
    return best


def column(rows, bit):
    return tuple((row >> (7 - bit)) & 1 for row in rows)


def runs(indices):
    """Groups sorted indices into runs of neighbours: [2, 3, 5, 6] -> [[2, 3], [5, 6]]."""
    groups = []
    for i in indices:
        if groups and i == groups[-1][-1] + 1:
            groups[-1].append(i)
        else:
            groups.append([i])
    return groups


def line_strokes(table, height):
    """Where the font's lines run: the rows of ─ and ═, the columns of │ and ║,
    each as a list of runs (one run for a single line, two for a double)."""
    def cols(row):
        return [c for c in range(8) if (row >> (7 - c)) & 1]
    lines = {
        ("h", "s"): runs([r for r in range(height) if table[0xC4][r] == 0xFF]),
        ("h", "d"): runs([r for r in range(height) if table[0xCD][r] == 0xFF]),
        ("v", "s"): runs(cols(table[0xB3][0])),
        ("v", "d"): runs(cols(table[0xBA][0])),
    }
    clean = (all(r in (0x00, 0xFF) for r in table[0xC4] + table[0xCD])
             and len(set(table[0xB3])) == 1 and len(set(table[0xBA])) == 1)
    shape = [len(lines[key]) for key in (("h", "s"), ("h", "d"), ("v", "s"), ("v", "d"))]
    if not clean or shape != [1, 2, 1, 2]:
        raise FontError(f"8x{height}: 0xB3 0xBA 0xC4 0xCD are not plain single and double lines")
    return lines


def box_edges(table, height):
    """What each side of a box-drawing cell must show for its line to meet the
    neighbouring cell: taken from │ ║ ─ ═, blank where no line leaves."""
    return {
        "up": {"s": table[0xB3][0], "d": table[0xBA][0], ".": 0},
        "down": {"s": table[0xB3][-1], "d": table[0xBA][-1], ".": 0},
        "left": {"s": column(table[0xC4], 0), "d": column(table[0xCD], 0), ".": (0,) * height},
        "right": {"s": column(table[0xC4], 7), "d": column(table[0xCD], 7), ".": (0,) * height},
    }


def box_faults(rows, sides, edges):
    """The sides on which a box-drawing glyph fails to meet its neighbours."""
    actual = {"up": rows[0], "down": rows[-1], "left": column(rows, 0), "right": column(rows, 7)}
    return [side for side, kind in zip(("up", "down", "left", "right"), sides)
            if actual[side] != edges[side][kind]]


def draw_box(sides, lines, height):
    """Draws a box-drawing glyph from the font's own line strokes.

    Every line leaving the cell is drawn as a solid band from its side into the
    cell's centre (the square where the crossing lines lie); a double line's gap
    is then cut out again, through the centre up to the farther crossing line,
    which makes the inner corners of ╔ ╦ ╬ and the like. A line stops at the
    nearer crossing line instead when the crossing lines run straight through
    and nothing continues on the far side, as the single stem of ╤ does.
    """
    arms = dict(zip(("up", "down", "left", "right"), sides))
    ink = [[0] * 8 for _ in range(height)]

    def paint(rows, cols, value):
        for r in rows:
            for c in cols:
                ink[r][c] = value

    def reaches_far(arm):
        across = ("left", "right") if arm in ("up", "down") else ("up", "down")
        opposite = {"up": "down", "down": "up", "left": "right", "right": "left"}[arm]
        return not (all(arms[a] != "." for a in across) and arms[opposite] == ".")

    vertical = "d" if "d" in (arms["up"], arms["down"]) else "s"
    horizontal = "d" if "d" in (arms["left"], arms["right"]) else "s"
    rows_c = lines[("h", horizontal)]  # the crossing rows of the centre
    cols_c = lines[("v", vertical)]  # the crossing columns of the centre
    crossed_h = any(arms[a] != "." and reaches_far(a) for a in ("left", "right"))
    crossed_v = any(arms[a] != "." and reaches_far(a) for a in ("up", "down"))
    cuts = []
    for arm, kind in arms.items():
        if kind == ".":
            continue
        far = reaches_far(arm)
        if arm in ("up", "down"):
            own = lines[("v", kind)]
            band = range(own[0][0], own[-1][-1] + 1)
            gap = range(own[0][-1] + 1, own[-1][0])
            if arm == "up":
                end = rows_c[-1][-1] if far else rows_c[0][-1]
                paint(range(0, end + 1), band, 1)
                cut_end = rows_c[-1][0] - 1 if crossed_h else end
                cuts.append((range(0, cut_end + 1), gap))
            else:
                start = rows_c[0][0] if far else rows_c[-1][0]
                paint(range(start, height), band, 1)
                cut_start = rows_c[0][-1] + 1 if crossed_h else start
                cuts.append((range(cut_start, height), gap))
        else:
            own = lines[("h", kind)]
            band = range(own[0][0], own[-1][-1] + 1)
            gap = range(own[0][-1] + 1, own[-1][0])
            if arm == "left":
                end = cols_c[-1][-1] if far else cols_c[0][-1]
                paint(band, range(0, end + 1), 1)
                cut_end = cols_c[-1][0] - 1 if crossed_v else end
                cuts.append((gap, range(0, cut_end + 1)))
            else:
                start = cols_c[0][0] if far else cols_c[-1][0]
                paint(band, range(start, 8), 1)
                cut_start = cols_c[0][-1] + 1 if crossed_v else start
                cuts.append((gap, range(cut_start, 8)))
    for rows, cols in cuts:
        paint(rows, cols, 0)
    return bytes(sum(bit << (7 - c) for c, bit in enumerate(row)) for row in ink)


def check_glyphs(height, table):
    """Stops with an error when box drawing or block glyphs would not join."""
    problems = []
    edges = box_edges(table, height)
    for code, sides in BOX_SIDES.items():
        for side in box_faults(table[code], sides, edges):
            problems.append(f"0x{code:02X} does not meet its neighbour on the {side} side")
    # The upper half block may be a row short of half (VGA fonts split 16 rows 7 + 9).
    top = sum(1 for row in table[0xDF] if row == 0xFF)
    upper = [0xFF] * top + [0x00] * (height - top)
    if not height // 2 - 1 <= top <= height // 2:
        problems.append("0xDF does not cover the upper half")
    blocks = {0xDB: [0xFF] * height, 0xDC: [0xFF ^ r for r in upper], 0xDD: [0xF0] * height,
              0xDE: [0x0F] * height, 0xDF: upper}
    for code, wanted in blocks.items():
        if list(table[code]) != wanted:
            problems.append(f"0x{code:02X} is not the expected block")
    shades = [sum(bin(r).count("1") for r in table[code]) for code in (0xB0, 0xB1, 0xB2)]
    if not 0 < shades[0] < shades[1] < shades[2] < 8 * height:
        problems.append("shades 0xB0..0xB2 do not darken in turn")
    for code in range(256):
        if code not in (0x00, 0x20, 0xFF) and not any(table[code]):
            problems.append(f"0x{code:02X} is blank")
    if problems:
        raise FontError(f"8x{height}: " + "; ".join(problems))


def build(fonts_dir, unifont_path):
    """Returns {height: [256 glyphs]}, the glyph count taken from each source
    font, and per height the characters derived from the 16-line glyphs and
    those redrawn; also the 16-line characters taken from Unifont."""
    tables, used, derived, redrawn, from_unifont = {}, {}, {}, {}, []
    tall = None  # the 16-line glyphs by code point, for deriving the others
    # The 16-line set first: the smaller ones fall back on it.
    for height in (16, 14, 8):
        glyphs, origin = merge_sources(height, fonts_dir)
        table, missing, counts = [], [], {}
        for code, cp in enumerate(CP437):
            if code == 0:
                table.append(bytes(height))
                continue
            found = next((c for c in [cp] + ALTERNATES.get(cp, []) if c in glyphs), None)
            if found is not None:
                table.append(glyphs[found])
                counts[origin[found]] = counts.get(origin[found], 0) + 1
            else:
                table.append(None)
                missing.append(code)
        if height == 16:
            if missing:
                unifont = read_unifont(unifont_path) if unifont_path.exists() else {}
                for code in list(missing):
                    rows = lookup(unifont, CP437[code])
                    if rows is not None:
                        table[code] = rows
                        missing.remove(code)
                        from_unifont.append(code)
                        counts[unifont_path.name] = counts.get(unifont_path.name, 0) + 1
            if missing:
                raise FontError("no 16-line glyph anywhere for " + describe(missing))
            tall = dict(glyphs)
            tall.update({cp: table[code] for code, cp in enumerate(CP437)})
        for code in missing:
            table[code] = derive(CP437[code], tall, glyphs)

        # Some fonts draw part of their box drawing with other strokes (thinner
        # lines, another height); such glyphs do not meet the plain lines of
        # their neighbours and are drawn anew from the font's ─ ═ │ ║.
        changed = []
        lines, edges = line_strokes(table, height), box_edges(table, height)
        for code, sides in BOX_SIDES.items():
            if box_faults(table[code], sides, edges):
                table[code] = draw_box(sides, lines, height)
                changed.append(code)
        # On the PC the lower half block fills exactly the rows the upper one
        # leaves; a blank row between the two would stripe half-block pictures.
        lower = bytes(0xFF ^ row for row in table[0xDF])
        if table[0xDC] != lower:
            table[0xDC] = lower
            changed.append(0xDC)

        check_glyphs(height, table)
        tables[height], used[height] = table, counts
        derived[height], redrawn[height] = missing, changed
    return tables, used, derived, redrawn, from_unifont


def describe(codes):
    # A no-break space keeps each code with its character when comments are wrapped.
    return ", ".join(f"0x{c:02X}\u00a0{chr(CP437[c])}" for c in codes)


def comment(text, indent=""):
    """Wraps text into // comment lines."""
    wrapped = textwrap.wrap(text, 88, initial_indent=indent, subsequent_indent=indent + "  ")
    return ["// " + line.replace("\u00a0", " ") for line in wrapped]


def charsets_source(tables, used, derived, redrawn, from_unifont):
    lines = [
        "// Generated by tools/make_fonts.py -- do not edit; run python3 tools/make_fonts.py instead.",
        "//",
        "// The code page 437 character sets of the emulated PC: one byte per glyph",
        "// row, top row first, bit 7 the leftmost pixel.",
        "//",
        "// Glyphs from the VGA console fonts of Debian's console-setup package",
        "// (/usr/share/consolefonts), whose copyright file states that all console",
        "// fonts are public domain; see docs/FONTS.md and docs/FONT-LICENSE.txt.",
    ]
    if from_unifont:
        lines += comment("Some 16-line glyphs are from GNU Unifont (Debian package unifont, "
                         "GPL-2.0-or-later): " + describe(from_unifont) + ".")
    lines.append("//")
    for height in HEIGHTS:
        sources = ", ".join(f"{name} ({n} glyphs)" for name, n in used[height].items())
        lines += comment(f"8x{height}: {sources}.")
        if derived[height]:
            lines += comment(f"Derived from the 16-line glyphs: {describe(derived[height])}.", "  ")
        if redrawn[height]:
            lines += comment(f"Redrawn so that lines and blocks meet: {describe(redrawn[height])}.", "  ")
    lines += ["", '#include "platform/video/charsets.h"', "", "namespace kemt::pc {", ""]
    for height in HEIGHTS:
        lines.append(f"const std::uint8_t CHARSET_8X{height}[256][{height}] = {{")
        for code, rows in enumerate(tables[height]):
            body = ", ".join(f"0x{r:02X}" for r in rows)
            lines.append(f"    {{{body}}},  // 0x{code:02X} U+{CP437[code]:04X}")
        lines += ["};", ""]
    lines.append("}  // namespace kemt::pc")
    return "\n".join(lines) + "\n"


FNT_FIRST, FNT_LAST = 32, 128


def fontstd_text(table16, from_unifont):
    cells = []
    for code in range(FNT_FIRST, FNT_LAST + 1):
        for row in table16[code]:
            cells.append("".join("A" if (row >> (7 - bit)) & 1 else "." for bit in range(8)))
    glyphs = "".join(cells)
    assert len(glyphs) == (FNT_LAST - FNT_FIRST + 1) * 128
    name = "Standard 8 x 16 font; codes 32 to 128 of the PC character set"
    origin = "Glyphs from the console-setup VGA console fonts (public domain)"
    if any(FNT_FIRST <= code <= FNT_LAST for code in from_unifont):
        origin += " and GNU Unifont (GPL 2 or later)"
    origin += "; made by tools/make_fonts.py"
    for text in (name, origin, glyphs):
        assert "," not in text and "\r" not in text and "\n" not in text
    return f"{name}\r\n{origin}\r\n{glyphs}\r\n"


def warn(text):
    print("make_fonts: " + text.replace("\u00a0", " "), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="only compare the generated files with the ones in the tree")
    parser.add_argument("--fonts", type=Path, default=CONSOLE_FONTS,
                        help=f"directory of the console fonts (default {CONSOLE_FONTS})")
    parser.add_argument("--unifont", type=Path, default=UNIFONT_HEX,
                        help=f"Unifont .hex file (default {UNIFONT_HEX})")
    args = parser.parse_args()

    try:
        tables, used, derived, redrawn, from_unifont = build(args.fonts, args.unifont)
    except (FontError, OSError) as error:
        warn(str(error))
        return 1

    for height in HEIGHTS:
        if derived[height]:
            warn(f"warning: 8x{height} has no glyph for {describe(derived[height])}; "
                 "derived from the 16-line glyphs")
        if redrawn[height]:
            warn(f"note: 8x{height} redrawn so that lines and blocks meet: {describe(redrawn[height])}")
    if from_unifont:
        warn(f"warning: 8x16 glyphs taken from Unifont: {describe(from_unifont)}")

    outputs = {
        CHARSETS_CPP: charsets_source(tables, used, derived, redrawn, from_unifont).encode("utf-8"),
        FONTSTD_FNT: fontstd_text(tables[16], from_unifont).encode("ascii"),
    }
    stale = []
    for path, content in outputs.items():
        if args.check:
            if not path.exists() or path.read_bytes() != content:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content)
            print(f"make_fonts: wrote {path.relative_to(REPO)}")
    for path in stale:
        warn(f"{path.relative_to(REPO)} is out of date; run python3 tools/make_fonts.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Gathers the seed inputs and the dictionaries of the fuzz targets.

Usage: gather_seeds.py OUTPUT_DIR

Writes OUTPUT_DIR/TARGET/ (one file per seed) for every target of fuzz/
and OUTPUT_DIR/TARGET.dict where a dictionary helps, from the example
desktop, the end-to-end cases and the seeds kept in fuzz/corpus/TARGET/.
The seeds are made in the inputs' own formats (the comments at the top of
each fuzz/*_fuzzer.cpp); large example files are cut to their first part.
"""
import hashlib
import json
import pathlib
import re
import shutil
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLES = ROOT / "examples"
CASES = ROOT / "tests" / "e2e" / "cases"
KEPT = ROOT / "fuzz" / "corpus"
MAX_SEED_BYTES = 64 * 1024
MAX_SECTION_BYTES = 8 * 1024


def write_seeds(folder, seeds):
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        if len(seed) <= MAX_SEED_BYTES:
            (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


def dictionary(words):
    """libFuzzer's dictionary format: one quoted word a line, bytes escaped."""
    lines = []
    for word in sorted(set(words)):
        escaped = "".join(chr(b) if 32 <= b < 127 and chr(b) not in '"\\' else f"\\x{b:02x}"
                          for b in word.encode("latin-1"))
        lines.append(f'"{escaped}"')
    return "\n".join(lines) + "\n"


# --- Programs with their files and events -------------------------------------

# The machine time a busy program reaches within the fuzzer's bound of turns
# (4000 commands of 10 microseconds), less a margin.
REACHED_SECONDS = 0.03


def within_reach(events):
    """The event lines with their times scaled down, when they must be, so
    that the last comes within REACHED_SECONDS: a program that never waits
    would see none of them otherwise."""
    def time_of(line):
        try:
            return float(line.split()[0])
        except (IndexError, ValueError):
            return None
    times = [time for time in map(time_of, events) if time is not None]
    scale = min(1.0, REACHED_SECONDS / max(times)) if times and max(times) > 0 else 1.0
    if scale == 1.0:
        return events
    scaled = []
    for line in events:
        time, words = time_of(line), line.split(None, 1)
        scaled.append(line if time is None or len(words) < 2 else f"{time * scale:.5f} {words[1]}")
    return scaled


def program_seed(program, files, events):
    """A program input: OS.OS, then @FILE sections, then the @EVENTS section
    (its times brought within reach)."""
    events = within_reach(events)
    seed = program
    for name, content in files:
        if not seed.endswith(b"\n"):
            seed += b"\r\n"
        seed += b"@FILE " + name.encode("latin-1") + b"\n" + content
    if events:
        if not seed.endswith(b"\n"):
            seed += b"\r\n"
        seed += b"@EVENTS\n" + "".join(line + "\n" for line in events).encode("latin-1")
    return seed


def plain_name(name):
    return re.fullmatch(r"[A-Za-z0-9._~$-]{1,12}", name) is not None


def case_runs(case_dir):
    """(program bytes, [(name, bytes)], [event lines]) for each run of a case."""
    expect_path = case_dir / "expect.json"
    expect = json.loads(expect_path.read_text()) if expect_path.exists() else {}
    runs = [expect] + [{**expect, **variant} for variant in expect.get("$variants", {}).values()]
    for run in runs:
        files = {}
        for entry in sorted(case_dir.iterdir()):
            if entry.is_file() and entry.name not in ("expect.json", "args.txt", "events.txt"):
                files[entry.name] = entry.read_bytes()
        for name, content in run.get("$files", {}).items():
            if isinstance(content, str):
                files[name] = content.encode("latin-1")
        events = list(run.get("$events", []))
        if "$events" not in run and (case_dir / "events.txt").exists():
            events = (case_dir / "events.txt").read_text().splitlines()
        programs = [name for name in files if name.upper() == "OS.OS"]
        arguments = run.get("$args")
        if arguments is None and (case_dir / "args.txt").exists():
            arguments = (case_dir / "args.txt").read_text().splitlines()
        for argument in reversed(arguments or []):
            named = [name for name in files if name.upper() == argument.strip().upper()]
            if named:
                programs = named
                break
        if not programs:
            continue
        program = files.pop(programs[0])
        others = [(name, content) for name, content in files.items()
                  if plain_name(name) and len(content) <= MAX_SECTION_BYTES]
        yield program, others, events


def program_seeds():
    seeds = []
    examples = sorted(EXAMPLES.glob("*.OS"))
    for path in examples:
        seeds.append(program_seed(path.read_bytes(), [], ["0.5 mouse 320 240", "1 key ENTER"]))
    desktop = [(path.name, path.read_bytes()) for path in examples if path.name != "OS.OS"]
    tour = (EXAMPLES / "desktop.events").read_text().splitlines()
    seeds.append(program_seed((EXAMPLES / "OS.OS").read_bytes(), desktop, tour))
    for case_dir in sorted(path for path in CASES.iterdir() if path.is_dir()):
        for program, files, events in case_runs(case_dir):
            seeds.append(program_seed(program, files, events))
    return seeds


def keywords():
    source = (ROOT / "lang" / "syntax" / "keywords.cpp").read_text()
    return re.findall(r'\{"([^"]+)", CommandId::', source)


def program_dictionary():
    words = keywords() + ["VAR1", "VAR2", "VAR3", "VAR4", "VAR5", "VAR6", "VAR7", "SETCOL", "REPAIR",
                          "ENDIF", "ENDKEYWAIT", "\r\n", "@FILE ", "@EVENTS\n", " key ", " text ",
                          " mouse ", " left", " right", "ENTER", "ESC", "F1", "video ega\n",
                          "video cga\n", "video hercules\n", "card none\n", "card sb\n", "card sb16\n",
                          "PIC.BMP", "SOUND.WAV", "CLIP.CLP", "NOTES.TXT", "SECOND.OS", "SUB\\INNER.OS",
                          "OUTDIR\\", "OUTFILE.TXT", "A:\\", "C:\\", "..\\", "*.*", "1078", "32767",
                          "-32768", "0.5", "1E40"]
    return dictionary(words)


# --- Fonts ---------------------------------------------------------------------

def font_seeds():
    font = (EXAMPLES / "fontstd.fnt").read_bytes()
    lines = font.split(b"\r\n")
    return [font, b"\r\n".join(lines[:2] + [lines[2][:1000]]) + b"\r\n", font.replace(b".", b",", 40)]


# --- Pictures --------------------------------------------------------------------

def picture_parameters(choice, header, left, top, width, height, transparent):
    return struct.pack("<BhhhhhB", choice, header, left * 4, top * 4, width, height, transparent)


def picture_seeds():
    seeds = []
    for index, path in enumerate(sorted(EXAMPLES.glob("*.BMP"))):
        picture = path.read_bytes()
        mode = index % 8
        seeds.append(picture_parameters(mode << 2 | index % 4, 1078, 10, 10, 160, 120, 0) + picture)
        seeds.append(picture_parameters(0x80 | mode << 2 | 2, 1078, -8, 300, 16, 8, 7) + picture[:1078 + 128])
    return seeds


# --- Waves and clips ---------------------------------------------------------------

def sound_file_seeds():
    seeds = []
    for index, path in enumerate(sorted(EXAMPLES.glob("*.WAV"))):
        wave = path.read_bytes()[:44 + 8192]
        choice = index << 1 | (0x40 if index else 0x80)
        seeds.append(bytes([choice]) + struct.pack("<I", 22050)[:3] + bytes([1, 5, 0, 0]) + wave)
    clip = (EXAMPLES / "BALL.CLP").read_bytes()[:4104 + 2 * (64 * 48 + 8)]
    seeds.append(bytes([0x01, 64, 48, 10, 10, 0, 3, 40]) + clip)
    seeds.append(bytes([0x81, 65, 48, 0xF0, 0x80, 1, 0, 0x43]) + clip)
    return seeds


# --- DOS names -------------------------------------------------------------------------

def dos_names_dictionary():
    words = ["\\", "/", "..", ".", "C:", "A:", "c:", "*.*", "*", "?", "~1", "OUTDIR", "OUTFILE.TXT", "SUB",
             "Deeper Folder", "DEEPER~1", "Long File Name.text", "LONGFI~1.TEX", "FILE.TXT", "DISK",
             "INNER.TXT", "COPY ", "DEL ", "ERASE ", "REN ", "RENAME ", "MD ", "MKDIR ", "RD ", "RMDIR ",
             "CD ", "CHDIR ", "DIR ", "TYPE ", "ECHO ", "SET ", "/W", "/P", "\x00", "\x1a", "\xff",
             "NUL", "nul.txt", "CON", "COM1", "lpt1.dat", "PRN"]
    return dictionary(words)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    output = pathlib.Path(sys.argv[1])
    targets = {
        "program": program_seeds(),
        "font": font_seeds(),
        "picture": picture_seeds(),
        "sound_file": sound_file_seeds(),
        "dos_names": [],
    }
    for target, seeds in targets.items():
        folder = output / target
        if folder.exists():
            shutil.rmtree(folder)
        write_seeds(folder, seeds)
        kept = KEPT / target
        if kept.is_dir():
            write_seeds(folder, [path.read_bytes() for path in sorted(kept.iterdir()) if path.is_file()])
    (output / "program.dict").write_text(program_dictionary(), encoding="latin-1")
    (output / "dos_names.dict").write_text(dos_names_dictionary(), encoding="latin-1")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""End-to-end runs of `kemt --headless`.

Usage: run_e2e.py KEMT SOURCE_DIR [-k SUBSTRING] [--run-skipped] [--save-dumps DIR]
                  [--random-scale FACTOR]

Every directory under tests/e2e/cases is a case. Its files (programs, data,
subdirectories) are copied into a fresh temporary directory together with
examples/fontstd.fnt, and kemt runs there as

    kemt --headless --dump dump.json [--events events.txt] ARGS...

ARGS come from args.txt, one argument per line taken verbatim (so leading
blanks and empty arguments are possible); without args.txt they are `OS.OS`.

expect.json is an object. Keys starting with "$" steer the run, all others
are a subset of the dump that must match:

  dump subset   objects match key by key; an array matches either a full list
                (same length, element by element) or an object of
                index -> expected ("-1" is the last element); numbers match
                within a small tolerance, strings exactly.
  $exit         expected exit status (default 0)
  $stderr       a substring, or a list of substrings, of standard error
  $stdout       likewise for standard output (e.g. of --print-screen)
  $screen       {"ROW": "text"}: text rows counted from 1, trailing blanks
                ignored on both sides
  $screenLines  texts that must appear as whole rows, in this order
  $args         the arguments, instead of args.txt
  $events       lines of the events file, instead of events.txt
  $files        {"NAME": "text"} files to write (characters 0-255 are bytes,
                so "\\u0000" is a NUL), or {"NAME": {"fill": "text",
                "size": N}} for text repeated up to exactly N bytes
  $noFont       true: leave fontstd.fnt out of the directory
  $alone        true: run a copy of kemt from a folder of its own, without the
                font that the build puts beside kemt
  $outputFiles  {"NAME": "text"}: files the run must leave with exactly those
                bytes (characters 0-255), or {"NAME": null}: no such file
  $picture      the --screenshot PNG: {"width", "height", "pixels": {"x,y":
                index}, "palette": {"index": [r, g, b]}} (8-bit levels)
  $audio        the run gets `--audio-out audio.wav`, which must be a WAV file
                of mono 16-bit frames at 44100 Hz, with these checks:
                {"frames": N or [MIN, MAX], "segments": [{"from": SECONDS,
                "to": SECONDS, "silent": true (all frames 0) or false (some
                frame not 0), "peakAtLeast": N (the largest magnitude),
                "frequencyHz": F (estimated from the upward zero crossings,
                within 2 %)}]}; every key is optional
  $repeat       true: run twice and require byte-identical dumps (and audio
                files, with $audio)
  $replay       true: record the run (--record) and replay the recording
                against a copy of the files as they were before the run;
                the replay must give the same exit status, byte-identical
                dump, screenshot and audio file, and leave the same files
  $skip         a reason: the case is reported as SKIP and not run
  $variants     {"NAME": {...}}: one run per variant, each variant's keys
                laid over the case's own (a table of similar runs)
  $randomEvents seeded random input, added to the events of $events or
                events.txt: {"seed": N, "from": SECONDS (default 0),
                "seconds": S, "clicksPerSecond": C, "keysPerSecond": K,
                "areas": [[x1, y1, x2, y2, weight], ...]}. A click moves the
                pointer to a point, presses the left button, now and then
                drags with it held (half the drags start on the top rows of an
                area, where title strips lie), and lets go after up to half a
                second; a point lies in one of the areas, picked by weight
                (default: the whole 640 x 480 screen), and one point in ten
                anywhere on the screen. Keys are ENTER (one in ten), ESC and
                BACKSPACE (one in twenty each), else letters and digits, except
                C and X, which would end programs or KEMT from the task
                manager. The same seed gives the same events. A
                variant's $randomEvents is laid over the case's key by key.
                The run gets `--until FROM+SECONDS`; --random-scale FACTOR
                multiplies SECONDS (a slow sanitized build uses 0.02).
                "quiet": {"every": E, "seconds": Q} leaves out the clicks
                and keys that would come within Q seconds (and the 1.5 s a
                click may last) before each multiple of E after FROM.
  $windowsIntact with $randomEvents and its "quiet": at the end of each
                quiet time the run is stopped (a run of its own, up to that
                time) and the frame of every window of slots 2 to 19 is
                compared with what its style draws in the colours of cells 1
                to 6, wherever no window of a higher slot lies over it: a
                program that painted through a window in front shows there.
                A moment when the task manager or a small error is on the
                screen, or a repair is still due, is not compared.
  $note         what the case checks, for the reader

--random-scale FACTOR shortens (or lengthens) every run of random input.

--save-dumps DIR writes every run's dump, standard output and standard error
into DIR (one NAME.json, NAME.out, NAME.err per run), so that the runs of two
builds can be compared byte for byte with diff -r.

Besides the directories, a generated group feeds kemt malformed program
files (NUL bytes, 0xFF bytes, no line end, megabytes, random bytes); each
must stop in an orderly way: exit status 0 or 1 and a known end.
"""

import argparse
import array
import concurrent.futures
import errno
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import wave
import zlib
from pathlib import Path

# A run that takes longer hangs: far above what any case takes alone, so that
# a machine busy with other tests (the sanitized build, a two-core machine) does not fail one.
RUN_TIMEOUT_SECONDS = 60
EXEC_ATTEMPTS = 100
# The dump holds 32-bit floats exactly, so a float written as a decimal matches closely.
ABS_TOLERANCE = 1e-6
REL_TOLERANCE = 1e-6
ORDERLY_ENDS = {"END", "FATAL", "NOPROGRAM", "IDLE", "UNTIL"}
STEERING_FILES = {"expect.json", "args.txt"}
STEERING_KEYS = {"$exit", "$stderr", "$stdout", "$screen", "$screenLines", "$args", "$events",
                 "$files", "$noFont", "$alone", "$outputFiles", "$repeat", "$replay", "$skip", "$variants", "$note", "$picture",
                 "$audio", "$randomEvents", "$windowsIntact"}
AUDIO_RATE_HZ = 44100
FREQUENCY_TOLERANCE = 0.02


class CaseFailure(Exception):
    pass


# ----------------------------------------------------------------------------
# Matching a dump against an expected subset


def match(expected, actual, path, problems):
    """Appends a description of every mismatch below path to problems."""
    if isinstance(expected, dict):
        if isinstance(actual, dict):
            for key, value in expected.items():
                if key not in actual:
                    problems.append(f"{path}.{key}: missing")
                else:
                    match(value, actual[key], f"{path}.{key}", problems)
        elif isinstance(actual, list):
            for key, value in expected.items():
                try:
                    index = int(key)
                except ValueError:
                    problems.append(f"{path}: '{key}' is not an index")
                    continue
                if not -len(actual) <= index < len(actual):
                    problems.append(f"{path}[{key}]: no such element (length {len(actual)})")
                else:
                    match(value, actual[index], f"{path}[{key}]", problems)
        else:
            problems.append(f"{path}: expected an object or array, got {actual!r}")
    elif isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            problems.append(f"{path}: expected {expected!r}, got {actual!r}")
            return
        for index, value in enumerate(expected):
            match(value, actual[index], f"{path}[{index}]", problems)
    elif isinstance(expected, bool) or expected is None:
        if actual != expected:
            problems.append(f"{path}: expected {expected!r}, got {actual!r}")
    elif isinstance(expected, (int, float)):
        if isinstance(actual, bool) or not isinstance(actual, (int, float)):
            problems.append(f"{path}: expected {expected!r}, got {actual!r}")
        elif abs(actual - expected) > max(ABS_TOLERANCE, REL_TOLERANCE * abs(expected)):
            problems.append(f"{path}: expected {expected!r}, got {actual!r}")
    elif actual != expected:
        problems.append(f"{path}: expected {expected!r}, got {actual!r}")


def check_screen(expect, dump, problems):
    rows = [row.rstrip(" ") for row in dump.get("textScreen", [])]
    for key, text in expect.get("$screen", {}).items():
        row = int(key)
        got = rows[row - 1] if 1 <= row <= len(rows) else None
        if got != text.rstrip(" "):
            problems.append(f"screen row {row}: expected {text!r}, got {got!r}")
    position = 0
    for text in expect.get("$screenLines", []):
        wanted = text.rstrip(" ")
        while position < len(rows) and rows[position] != wanted:
            position += 1
        if position == len(rows):
            problems.append(f"screen: no row {text!r} (in order)")
            return
        position += 1


# ----------------------------------------------------------------------------
# Running kemt


def fill_to(text, size):
    data = text.encode("latin-1")
    return (data * (size // max(1, len(data)) + 1))[:size]


SCREEN_AREA = [0, 0, 639, 479, 1]
RANDOM_CHARACTERS = list("abdefghijklmnopqrstuvwyzABDEFGHIJKLMNOPQRSTUVWYZ0123456789")
# Enter comes often enough that a line being typed ends within seconds.
RANDOM_KEY_SHARES = {"ENTER": 0.1, "ESC": 0.05, "BACKSPACE": 0.05}
TITLE_ROWS = 10  # the rows of an area's top where a drag starts
CLICK_SECONDS = 1.5  # the longest a random click or drag lasts, from press to release


def random_events(settings):
    """The lines of seeded random mouse and key events ($randomEvents)."""
    generator = random.Random(settings["seed"])
    start = settings.get("from", 0)
    end = start + settings["seconds"]
    areas = settings.get("areas", [SCREEN_AREA])
    weights = [area[4] for area in areas]
    events = []

    def point(top_rows=False):
        x1, y1, x2, y2 = SCREEN_AREA[:4] if generator.random() < 0.1 else generator.choices(areas, weights)[0][:4]
        if top_rows:
            y2 = min(y2, y1 + TITLE_ROWS)
        return generator.randint(x1, x2), generator.randint(y1, y2)

    def timeline(rate):
        # A Poisson process: exponential gaps at the given rate per second.
        times, now = [], start
        while rate > 0:
            now += generator.expovariate(rate)
            if now >= end:
                return times
            times.append(now)
        return times

    quiet = settings.get("quiet")

    def in_quiet_time(at):
        if quiet is None:
            return False
        # A click may last 1.5 s: one started that long before the quiet time is left out too.
        until_next = quiet["every"] - (at - start) % quiet["every"]
        return until_next <= quiet["seconds"] + CLICK_SECONDS

    for at in timeline(settings.get("clicksPerSecond", 0)):
        drag = generator.random() < 0.25
        x, y = point(top_rows=drag and generator.random() < 0.5)
        click = [(at, f"mouse {x} {y}")]
        pressed = at + 0.01
        click.append((pressed, f"mouse {x} {y} left"))
        if drag:
            for _ in range(generator.randint(1, 3)):
                pressed += generator.uniform(0.02, 0.2)
                x, y = generator.randint(0, 639), generator.randint(0, 479)
                click.append((pressed, f"mouse {x} {y} left"))
        pressed += generator.uniform(0.02, 0.5)
        click.append((pressed, f"mouse {x} {y}"))
        # Its random numbers are drawn all the same, so that a quiet time leaves the other clicks as they were.
        if not in_quiet_time(at):
            events += click

    def key():
        draw = generator.random()
        for name, share in RANDOM_KEY_SHARES.items():
            if draw < share:
                return name
            draw -= share
        return generator.choice(RANDOM_CHARACTERS)

    for at in timeline(settings.get("keysPerSecond", 0)):
        name = key()
        if not in_quiet_time(at):
            events.append((at, f"key {name}"))
    # The event script keeps the order of equal times; a stable sort keeps ours.
    events.sort(key=lambda event: event[0])
    # One event after the end, so that a program waiting for a key at the end
    # sees time run on to the end (UNTIL) instead of the run ending IDLE.
    events.append((end + 1, "mouse 320 240"))
    return [f"{at:.4f} {line}" for at, line in events]


def prepare_directory(work, case_dir, expect, font):
    if not expect.get("$noFont"):
        shutil.copy(font, work / "fontstd.fnt")
    if case_dir is not None:
        for entry in case_dir.iterdir():
            if entry.name in STEERING_FILES:
                continue
            if entry.is_dir():
                shutil.copytree(entry, work / entry.name)
            else:
                shutil.copy(entry, work / entry.name)
    for name, content in expect.get("$files", {}).items():
        target = work / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, dict):
            target.write_bytes(fill_to(content["fill"], content["size"]))
        else:
            target.write_bytes(content.encode("latin-1"))
    if "$events" in expect:
        (work / "events.txt").write_text("".join(line + "\n" for line in expect["$events"]))
    if "$randomEvents" in expect:
        events = work / "events.txt"
        given = events.read_text() if events.exists() else ""
        events.write_text(given + "".join(line + "\n" for line in random_events(expect["$randomEvents"])))


def arguments_of(case_dir, expect):
    if "$args" in expect:
        return list(expect["$args"])
    if case_dir is not None and (case_dir / "args.txt").exists():
        lines = (case_dir / "args.txt").read_text().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        return lines
    return ["OS.OS"]


def run_kemt(kemt, work, args):
    """Runs kemt in work; returns (exit status, stdout, stderr, dump bytes or None)."""
    dump_path = work / "dump.json"
    if dump_path.exists():
        dump_path.unlink()
    command = [kemt, "--headless", "--dump", str(dump_path)]
    if (work / "events.txt").exists():
        command += ["--events", str(work / "events.txt")]
    command += args
    for attempt in range(EXEC_ATTEMPTS):
        try:
            completed = subprocess.run(command, cwd=work, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, timeout=RUN_TIMEOUT_SECONDS)
            break
        except subprocess.TimeoutExpired:
            raise CaseFailure(f"no end within {RUN_TIMEOUT_SECONDS} s")
        except OSError as error:
            # A copy of kemt just written is still open for writing in a child
            # that another case's thread forked and has not yet replaced: soon it is not.
            if error.errno != errno.ETXTBSY or attempt == EXEC_ATTEMPTS - 1:
                raise
            time.sleep(0.05)
    if completed.returncode < 0:
        raise CaseFailure(f"killed by signal {-completed.returncode}")
    stdout = completed.stdout.decode("utf-8", "replace")
    stderr = completed.stderr.decode("utf-8", "replace")
    dump = dump_path.read_bytes() if dump_path.exists() else None
    return completed.returncode, stdout, stderr, dump


def check_output(name, wanted, output, problems):
    if isinstance(wanted, str):
        wanted = [wanted]
    for text in wanted:
        if text not in output:
            problems.append(f"{name} lacks {text!r} ({name}: {output.strip()[:300]!r})")


def check_run(expect, status, stdout, stderr, dump):
    problems = []
    wanted_status = expect.get("$exit", 0)
    if status != wanted_status:
        problems.append(f"exit status: expected {wanted_status}, got {status}")
    check_output("stdout", expect.get("$stdout", []), stdout, problems)
    check_output("stderr", expect.get("$stderr", []), stderr, problems)
    subset = {key: value for key, value in expect.items() if not key.startswith("$")}
    if subset or "$screen" in expect or "$screenLines" in expect:
        if dump is None:
            problems.append("no dump written")
        else:
            parsed = json.loads(dump)
            match(subset, parsed, "dump", problems)
            check_screen(expect, parsed, problems)
    return problems


def read_indexed_png(path):
    """Decodes an 8-bit palette PNG: (width, height, rows of indices, palette of [r, g, b])."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CaseFailure("the screenshot is not a PNG")
    at, chunks, idat = 8, {}, b""
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        at += 12 + length
    width, height = int.from_bytes(chunks[b"IHDR"][0:4], "big"), int.from_bytes(chunks[b"IHDR"][4:8], "big")
    if chunks[b"IHDR"][8:10] != b"\x08\x03":
        raise CaseFailure("the screenshot is not an 8-bit indexed PNG")
    plte = chunks[b"PLTE"]
    palette = [list(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left, up = line[x - 1] if x else 0, previous[x]
            upper_left = previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - upper_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
                nearest = (left, up, upper_left)[distances.index(min(distances))]
                line[x] = (line[x] + nearest) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows, palette


def check_picture(wanted, path, problems):
    """$picture: {"width", "height", "pixels": {"x,y": index}, "palette": {"i": [r, g, b]}}."""
    if not path.exists():
        problems.append("no screenshot written")
        return
    width, height, rows, palette = read_indexed_png(path)
    for key, actual in (("width", width), ("height", height)):
        if key in wanted and wanted[key] != actual:
            problems.append(f"screenshot {key}: expected {wanted[key]}, got {actual}")
    for point, index in wanted.get("pixels", {}).items():
        x, y = (int(part) for part in point.split(","))
        if not (0 <= x < width and 0 <= y < height) or rows[y][x] != index:
            got = rows[y][x] if 0 <= x < width and 0 <= y < height else "outside"
            problems.append(f"screenshot pixel {point}: expected {index}, got {got}")
    for entry, colour in wanted.get("palette", {}).items():
        if palette[int(entry)] != colour:
            problems.append(f"screenshot palette {entry}: expected {colour}, got {palette[int(entry)]}")


def read_audio(path):
    """The frames of a mono 16-bit 44100 Hz WAV file, as signed integers."""
    with wave.open(str(path), "rb") as file:
        form = (file.getnchannels(), file.getsampwidth(), file.getframerate())
        if form != (1, 2, AUDIO_RATE_HZ):
            raise CaseFailure(f"audio file: channels, bytes per sample, rate {form}, expected (1, 2, 44100)")
        frames = array.array("h", file.readframes(file.getnframes()))
    if sys.byteorder == "big":
        frames.byteswap()
    return frames


def frequency_of(frames):
    """The frequency of the upward crossings, or None with fewer than two. A
    crossing goes from below -h to above +h, h a quarter of the peak, so the
    small ripples of the resampler around a silent edge count for nothing."""
    peak = max((abs(frame) for frame in frames), default=0)
    threshold = peak // 4
    crossings, low = [], False
    for index, frame in enumerate(frames):
        if frame < -threshold:
            low = True
        elif frame > threshold and low:
            crossings.append(index)
            low = False
    if len(crossings) < 2:
        return None
    return (len(crossings) - 1) * AUDIO_RATE_HZ / (crossings[-1] - crossings[0])


def check_audio(wanted, path, problems):
    """$audio: {"frames": N or [MIN, MAX], "segments": [{"from", "to", "silent", "peakAtLeast", "frequencyHz"}]}."""
    if not path.is_file():
        problems.append("no audio file written")
        return
    frames = read_audio(path)
    count = wanted.get("frames")
    if isinstance(count, list) and not count[0] <= len(frames) <= count[1]:
        problems.append(f"audio frames: expected {count[0]} to {count[1]}, got {len(frames)}")
    elif isinstance(count, int) and len(frames) != count:
        problems.append(f"audio frames: expected {count}, got {len(frames)}")
    for segment in wanted.get("segments", []):
        start, end = round(segment["from"] * AUDIO_RATE_HZ), round(segment["to"] * AUDIO_RATE_HZ)
        name = f"audio {segment['from']} s to {segment['to']} s"
        if not 0 <= start < end <= len(frames):
            problems.append(f"{name}: outside the {len(frames)} frames")
            continue
        part = frames[start:end]
        peak = max(abs(frame) for frame in part)
        if "silent" in segment and segment["silent"] != (peak == 0):
            problems.append(f"{name}: expected {'silence' if segment['silent'] else 'sound'}, peak {peak}")
        if "peakAtLeast" in segment and peak < segment["peakAtLeast"]:
            problems.append(f"{name}: peak {peak}, expected at least {segment['peakAtLeast']}")
        if "frequencyHz" in segment:
            frequency = frequency_of(part)
            if frequency is None or abs(frequency - segment["frequencyHz"]) > FREQUENCY_TOLERANCE * segment["frequencyHz"]:
                problems.append(f"{name}: frequency {frequency}, expected {segment['frequencyHz']} Hz")


# ----------------------------------------------------------------------------
# Windows painted over by programs behind them ($windowsIntact)

RAISED_STYLE, FLAT_STYLE = 1, 2
STATISTICS_AREA = (432, 0, 639, 63)  # the statistics block, which is drawn over every window
FRAME_DARK, FACE, HIGHLIGHT, SHADOW = 1, 2, 4, 5  # the number cells of the frame colours


def window_frame(style, cells, x1, y1, x2, y2):
    """{(x, y): colour index} of the ring that the window figure of the style draws
    around a window, in drawing order (a later line wins), or {} for the other styles."""
    def colour(cell):
        return round(cells[cell]) & 255

    if style == RAISED_STYLE:
        lines = [((x1 + 1, y1 + 1), (x1 + 1, y2 - 2), HIGHLIGHT), ((x1 + 1, y1 + 1), (x2 - 2, y1 + 1), HIGHLIGHT),
                 ((x1, y2), (x2, y2), FRAME_DARK), ((x2, y1), (x2, y2), FRAME_DARK),
                 ((x1 + 1, y2 - 1), (x2 - 1, y2 - 1), SHADOW), ((x2 - 1, y1 + 1), (x2 - 1, y2 - 1), SHADOW)]
    elif style == FLAT_STYLE:
        lines = [((x1, y1), (x2, y1), FRAME_DARK), ((x1, y2), (x2, y2), FRAME_DARK),
                 ((x1, y1), (x1, y2), FRAME_DARK), ((x2, y1), (x2, y2), FRAME_DARK)]
    else:
        return {}
    ring = {}
    for (ax, ay), (bx, by), cell in lines:
        for x in range(ax, bx + 1):
            for y in range(ay, by + 1):
                ring[(x, y)] = colour(cell)
    return ring


def painted_over_frames(dump, rows, limit=5):
    """Descriptions of the frame pixels of windows (slots 2 to 19) that no window in front
    covers and that do not show their frame's colour."""
    width, height = dump["screenWidth"], dump["screenHeight"]
    windows = {slot["slot"]: slot for slot in dump["slots"] if slot["running"] and 2 <= slot["slot"] <= 19}
    found = []
    for number, slot in sorted(windows.items()):
        in_front = [other["win"] for other_number, other in windows.items() if other_number > number]
        if dump["showSysInfo"]:
            in_front.append(STATISTICS_AREA)
        for (x, y), colour in window_frame(dump["winStyle"], dump["ramCells"], *slot["win"]).items():
            if not (0 <= x < width and 0 <= y < height) or rows[y][x] == colour:
                continue
            if any(a <= x <= c and b <= y <= d for a, b, c, d in in_front):
                continue
            found.append(f"slot {number} ({slot['fileName']}) frame at ({x}, {y}) shows {rows[y][x]}, not {colour}")
            if len(found) == limit:
                return found
    return found


def comparable_moment(dump):
    """False while the task manager or a small error covers the screen or a repair is still due."""
    first_row = dump.get("textScreen", [""])[0]
    return dump["curSlot"] != 20 and not dump["repairFlag"] and not first_row.startswith(" Small error")


def without_until(args):
    """The arguments without their --until option."""
    kept, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg == "--until":
            skip = True
        else:
            kept.append(arg)
    return kept


def check_windows_intact(kemt, files, args, settings, problems):
    """$windowsIntact: at the end of every quiet time the frames of the windows are whole.
    Each moment is a run of its own, up to that time, over a copy of files, the case's
    files as they were before the run."""
    quiet = settings.get("quiet")
    if quiet is None:
        raise CaseFailure("$windowsIntact needs the quiet times of $randomEvents")
    start = settings.get("from", 0)
    moment, compared = start + quiet["every"], 0
    while moment <= start + settings["seconds"]:
        with tempfile.TemporaryDirectory(prefix="kemt-e2e-moment-") as temp:
            work = Path(temp) / "files"
            shutil.copytree(files, work)
            screenshot = Path(temp) / "moment.png"
            run = ["--until", f"{moment:g}", "--screenshot", str(screenshot)] + without_until(args)
            dump = run_kemt(kemt, work, run)[3]
            if dump is None:
                raise CaseFailure(f"no dump at {moment:g} s")
            parsed = json.loads(dump)
            if comparable_moment(parsed):
                compared += 1
                rows = read_indexed_png(screenshot)[2]
                problems += [f"at {moment:g} s: {text}" for text in painted_over_frames(parsed, rows)]
        moment += quiet["every"]
    # A run shortened below one quiet time (--random-scale) has no moment to compare.
    if compared == 0 and settings["seconds"] >= quiet["every"]:
        problems.append("$windowsIntact: no moment could be compared")


def check_output_files(wanted, work, problems):
    """$outputFiles: {"NAME": "bytes as characters 0-255"} or {"NAME": null}."""
    for name, content in wanted.items():
        path = work / name
        if content is None:
            if path.exists() or path.is_symlink():
                problems.append(f"file {name}: should not exist")
        elif not path.is_file():
            problems.append(f"file {name}: missing")
        else:
            got = path.read_bytes()
            if got != content.encode("latin-1"):
                problems.append(f"file {name}: expected {content.encode('latin-1')!r}, got {got[:200]!r}")


def save_run(save_dir, name, status, stdout, stderr, dump):
    """Keeps one run's outputs under save_dir (nothing when save_dir is None)."""
    if save_dir is None:
        return
    stem = save_dir / name.replace("/", "__")
    # The temporary directory's name differs per run; it is not part of the result.
    temp = re.compile(r"kemt-e2e-[^/\\\"]*")
    dump = dump if dump is not None else b"no dump\n"
    stem.with_suffix(".json").write_bytes(temp.sub("WORK", dump.decode("latin-1")).encode("latin-1"))
    stem.with_suffix(".out").write_text(temp.sub("WORK", f"exit {status}\n{stdout}"))
    stem.with_suffix(".err").write_text(temp.sub("WORK", stderr))


def run_case(kemt, font, name, case_dir, expect, save_dir, random_scale=1.0):
    if "$randomEvents" in expect:
        settings = dict(expect["$randomEvents"])
        settings["seconds"] *= random_scale
        expect = {**expect, "$randomEvents": settings}
    unknown = [key for key in expect if key.startswith("$") and key not in STEERING_KEYS]
    if unknown:
        raise CaseFailure(f"unknown keys in expect.json: {', '.join(unknown)}")
    with tempfile.TemporaryDirectory(prefix="kemt-e2e-") as temp:
        work = Path(temp)
        prepare_directory(work, case_dir, expect, font)
        args = arguments_of(case_dir, expect)
        if "$picture" in expect:
            args = ["--screenshot", str(work / "screen.png")] + args
        if "$randomEvents" in expect:
            settings = expect["$randomEvents"]
            args = ["--until", f"{settings.get('from', 0) + settings['seconds']:g}"] + args
        audio_path = work / "audio.wav"
        if "$audio" in expect:
            args = ["--audio-out", str(audio_path)] + args
        pristine = None
        if expect.get("$windowsIntact"):
            pristine = tempfile.TemporaryDirectory(prefix="kemt-e2e-pristine-")
            shutil.copytree(work, Path(pristine.name) / "files")
        replay = tempfile.TemporaryDirectory(prefix="kemt-e2e-replay-") if expect.get("$replay") else None
        if replay:
            shutil.copytree(work, Path(replay.name) / "files")
            # Beside the copy, not on drive C:, where a program listing its folder would see it.
            args = ["--record", str(Path(replay.name) / "session.rec")] + args
        alone = tempfile.TemporaryDirectory(prefix="kemt-e2e-alone-") if expect.get("$alone") else None
        if alone:
            kemt = shutil.copy(kemt, Path(alone.name) / "kemt")
        status, stdout, stderr, dump = run_kemt(kemt, work, args)
        if alone:
            alone.cleanup()
        save_run(save_dir, name, status, stdout, stderr, dump)
        problems = check_run(expect, status, stdout, stderr, dump)
        if "$picture" in expect:
            check_picture(expect["$picture"], work / "screen.png", problems)
        check_output_files(expect.get("$outputFiles", {}), work, problems)
        if "$audio" in expect:
            check_audio(expect["$audio"], audio_path, problems)
        if expect.get("$repeat") and not problems:
            audio = audio_path.read_bytes() if "$audio" in expect else None
            again = run_kemt(kemt, work, args)[3]
            if again != dump:
                problems.append("a second run gave a different dump")
            if audio is not None and audio_path.read_bytes() != audio:
                problems.append("a second run gave a different audio file")
        if replay:
            with replay:
                if not problems:
                    check_replay(kemt, work, Path(replay.name), status, problems, args)
        if pristine:
            with pristine:
                if not problems:
                    check_windows_intact(kemt, Path(pristine.name) / "files", args, expect["$randomEvents"], problems)
        if problems:
            raise CaseFailure("; ".join(problems))


def tree_files(root, leaving_out=()):
    """{relative path: bytes} of every file under root but those named."""
    return {str(path.relative_to(root)): path.read_bytes() for path in sorted(root.rglob("*"))
            if path.is_file() and path.name not in leaving_out}


def check_replay(kemt, work, replay, status, problems, args):
    """Replays replay/session.rec against replay/files (the files before the
    run) with the outputs in replay/out, and compares them with the run's."""
    files, out = replay / "files", replay / "out"
    out.mkdir()
    outputs = {"dump.json": "--dump", "screen.png": "--screenshot", "audio.wav": "--audio-out"}
    made = [name for name in outputs if (work / name).exists()]
    command = [kemt, "--headless", "--replay", str(replay / "session.rec"), "--drive", f"C={files}"]
    # Host commands are the replaying user's to allow, never the recording's.
    if "--host-shell" in args:
        command.append("--host-shell")
    for name in made:
        command += [outputs[name], str(out / name)]
    completed = subprocess.run(command, cwd=out, capture_output=True, timeout=RUN_TIMEOUT_SECONDS)
    if completed.returncode != status:
        problems.append(f"the replay ended with exit status {completed.returncode}, the run with {status}: "
                        + completed.stderr.decode("utf-8", "replace").strip())
    for name in made:
        if not (out / name).exists() or (out / name).read_bytes() != (work / name).read_bytes():
            problems.append(f"the replay's {name} differs from the run's")
    if tree_files(files) != tree_files(work, {"session.rec", *outputs}):
        problems.append("the replay left other files than the run")


def load_cases(cases_root):
    """Yields (name, case directory, expectations) for every run."""
    for case_dir in sorted(path for path in cases_root.iterdir() if path.is_dir()):
        expect = json.loads((case_dir / "expect.json").read_text())
        variants = expect.pop("$variants", None)
        if variants is None:
            yield case_dir.name, case_dir, expect
            continue
        for variant, overrides in variants.items():
            merged = {**expect, **overrides}
            # A variant's random input changes the case's settings key by key (a seed, say).
            if isinstance(expect.get("$randomEvents"), dict) and "$randomEvents" in overrides:
                merged["$randomEvents"] = {**expect["$randomEvents"], **overrides["$randomEvents"]}
            yield f"{case_dir.name}/{variant}", case_dir, merged


# ----------------------------------------------------------------------------
# Malformed program files: each must stop in an orderly way.


def random_bytes(seed, size):
    return random.Random(seed).randbytes(size)


# Lines a careless or hostile program might hold: keywords, operand words,
# odd numbers and labels.
TOKENS = [
    "GOTO", "IF=THEN", "IF>THEN", "ENDIF", "KEYWAIT", "ENDKEYWAIT", "END", "CLOSE",
    "+", "-", "ENUNKCOM", "DISUNKCOM", "VARIS", "VARISVAR", "CALC", "MAKEINT", "SQR",
    "GETTIME", "GETDATE", "SECONDS", "DELAY", "KEXEXEC", "TORAM", "FROMRAM",
    "TOSTRRAM", "FROMSTRRAM", "OUT", "VAR1", "VAR2", "VAR3", "VAR4", "VAR5", "VAR6",
    "VAR7", "SETCOL", "0", "1", "-1", "2.5", "1000", "1001", "32768", "-32769",
    "1E38", "1E39", "&HFFFF", "abc", "", "x'3", "CMD'1000", "/", "*", "OS.OS", "loop",
    "LOOP", "a", " ", "'",
    "INITSCREEN", "SHOWLOGO", "LINE", "LINEBF", "PSET", "FILL", "LOCATE", "ASCIITEXT",
    "INITPAL", "SETMOUSE", "MOUSEWIN", "SHOWMOUSE", "MOUSEPOINT", "FONT", "FONTVARLOC",
    "LOADFONT", "fontstd.fnt", "12", "13", "15", "18", "19", "63", "64", "639", "1279", "-5000",
    "WIN", "REWIN", "NEWWIN", "WINSTYLE", "MOVE=0", "MOVE=1", "DOREPAIR", "REPAIR", "DRWBOXSTD",
    "DRWBOXINV", "DRAWMBOX", "CHECKMBOX", "IFCRSFIELD", "CRSFIELD", "GETCURSER", "QUICKINPUT",
    "INPUT", "FILEOUT", "FILEAPP", "FILEINP", "IFFILETYP=", "SEARCHTYP", "GETNEXT", "CHDIR",
    "CHDIRDOWN", "RUNINCURDIR", "SHELL", "BITMAP", "BITMAPTR", "BITMAP'FAST", "SAVEBITMAP",
    "*.*", "..", "out.txt", "1078", "3", "4",
    "\x80\x1f\t",
]


def random_program(seed, lines):
    generator = random.Random(seed)
    return "\r\n".join(generator.choice(TOKENS) for _ in range(lines)).encode("latin-1")


def var1(value):
    return {"slots": {"1": {"var": {"0": value}}}}


BAD_INPUTS = [
    # name, program bytes, required end (None: any orderly end), dump subset
    ("nul_lines", b"\x00\r\n" * 50 + b"END\r\n", "END", {}),
    ("nul_inside_lines", b"VAR\x00IS\r\nVARIS\r\nVAR1\r\n\x007\r\nEND\x00\r\nEND\r\n",
     "END", var1(0)),
    ("nul_only", b"\x00" * 4096, None, {}),
    ("ff_lines", b"\xff" * 1000 + b"\r\nEND\r\n", "END", {}),
    # a 255 splits the line: VAR1, then 7
    ("ff_inside_line", b"VARIS\r\nVAR1\xff7\r\nEN\xffD\r\nEND\r\n", "END", var1(7)),
    ("no_line_end", b"END", "END", {}),
    ("no_line_end_no_end", b"VARIS\r\nVAR1\r\n3", "FATAL", var1(3)),
    ("empty_file", b"", "FATAL", {}),
    ("ctrl_z_before_end", b"VARIS\r\nVAR1\r\n5\r\n\x1aEND\r\n", "FATAL", var1(5)),
    ("cr_only_line_ends", b"VARIS\rVAR1\r4\rEND\r", "END", var1(4)),
    ("lf_and_crlf_mixed", b"VARIS\nVAR1\r\n6\n\r\nEND\n", "END", var1(6)),
    ("megabytes_end_first", b"END\r\n" + b"VARIS\r\nVAR1\r\n1\r\n" * 400_000, "END", {}),
    ("megabytes_of_lines", b"VARIS\r\nVAR1\r\n1\r\n" * 400_000 + b"END\r\n", None, var1(1)),
    ("megabytes_one_line", b"A" * 5_000_000, "FATAL", {}),
    ("megabytes_random", random_bytes(7, 3_000_000), None, {}),
] + [
    (f"random_bytes_{seed}", random_bytes(seed, 20_000), None, {}) for seed in range(1, 6)
] + [
    (f"random_tokens_{seed}", random_program(seed, 400), None, {}) for seed in range(1, 11)
]


def run_bad_input(kemt, font, name, program, subset, save_dir):
    with tempfile.TemporaryDirectory(prefix="kemt-e2e-") as temp:
        work = Path(temp)
        shutil.copy(font, work / "fontstd.fnt")
        (work / "os.os").write_bytes(program)
        status, stdout, stderr, dump = run_kemt(kemt, work, ["--until", "5", "OS.OS"])
        save_run(save_dir, name, status, stdout, stderr, dump)
        if status not in (0, 1):
            raise CaseFailure(f"exit status {status}")
        if dump is None:
            raise CaseFailure("no dump written")
        parsed = json.loads(dump)
        end = parsed["end"]
        if end not in ORDERLY_ENDS:
            raise CaseFailure(f"end {end!r}")
        if status != (1 if end == "FATAL" else 0):
            raise CaseFailure(f"end {end} with exit status {status}")
        problems = []
        match(subset, parsed, "dump", problems)
        if problems:
            raise CaseFailure("; ".join(problems))
        again = run_kemt(kemt, work, ["--until", "5", "OS.OS"])[3]
        if again != dump:
            raise CaseFailure("a second run gave a different dump")
        return end


# ----------------------------------------------------------------------------


def positive_factor(text):
    """A finite number above 0, for --random-scale: anything else would give
    the runs no length, or one kemt refuses."""
    value = float(text)
    if not math.isfinite(value) or value <= 0:
        raise argparse.ArgumentTypeError(f"wants a finite number above 0, not {text!r}")
    return value


def main():
    parser = argparse.ArgumentParser(description="end-to-end runs of kemt --headless")
    parser.add_argument("kemt")
    parser.add_argument("source_dir")
    parser.add_argument("-k", dest="pattern", default="", help="only cases whose name has this")
    parser.add_argument("--run-skipped", action="store_true", help="run the skipped cases too")
    parser.add_argument("--save-dumps", metavar="DIR", type=Path,
                        help="keep every run's dump, stdout and stderr in DIR")
    parser.add_argument("--random-scale", metavar="FACTOR", type=positive_factor, default=1.0,
                        help="multiply the length of every run of random input")
    args = parser.parse_args()
    if args.save_dumps is not None:
        args.save_dumps.mkdir(parents=True, exist_ok=True)

    kemt = str(Path(args.kemt).resolve())
    source = Path(args.source_dir).resolve()
    font = source / "examples" / "fontstd.fnt"
    jobs = []
    for name, case_dir, expect in load_cases(source / "tests" / "e2e" / "cases"):
        jobs.append((name, expect.get("$skip"), lambda n=name, d=case_dir, e=expect: run_case(kemt, font, n, d, e, args.save_dumps, args.random_scale)))
    for name, program, required, subset in BAD_INPUTS:
        def job(name=name, program=program, required=required, subset=subset):
            end = run_bad_input(kemt, font, f"bad_input/{name}", program, subset, args.save_dumps)
            if required is not None and end != required:
                raise CaseFailure(f"end {end}, expected {required}")
        jobs.append((f"bad_input/{name}", None, job))
    jobs = [job for job in jobs if args.pattern in job[0]]

    def run(job):
        name, skip, body = job
        if skip and not args.run_skipped:
            return "SKIP", skip
        try:
            body()
        except CaseFailure as failure:
            return "FAIL", str(failure)
        except Exception as error:  # a fault of the runner or of a case file
            return "FAIL", f"{type(error).__name__}: {error}"
        return "PASS", ""

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(run, jobs))

    counts = {"PASS": 0, "FAIL": 0, "SKIP": 0}
    for (name, _, _), (verdict, detail) in zip(jobs, results):
        counts[verdict] += 1
        print(f"{verdict} {name}" + (f": {detail}" if detail else ""))
    print(f"{counts['PASS']} passed, {counts['FAIL']} failed, {counts['SKIP']} skipped")
    return 1 if counts["FAIL"] or not jobs else 0


if __name__ == "__main__":
    sys.exit(main())

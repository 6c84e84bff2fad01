#!/usr/bin/env python3
"""Opens the inspector of a real window on a virtual X server with real X
input: F12 in the machine's window opens it (and never reaches the program),
P pauses the machine, whose time then stands still in the inspector's title
while seconds pass, S steps it, C lets it run on, and the time of the whole
run leaves the paused seconds out.

usage: inspector_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from window_test import virtual_display, xdotool

PAUSE_SECONDS = 3.0

# Counts its rounds in VAR1; F12, were it to arrive, would set cell 105.
PROGRAM_LINES = ["INITSCREEN", "12", "WIN", "100", "50", "299", "199", "REWIN",
                 "LOOP", "CALC", "VAR1", "+", "1",
                 "KEYWAIT", "q", "quit", "\x00\x86", "gotf12", "ENDKEYWAIT", "GOTO", "loop",
                 "GOTF12", "TORAM", "105", "1", "GOTO", "loop",
                 "QUIT", "TORAM", "106", "VAR1", "END",
                 "REPAIR", "REWIN", "GOTO", "loop"]

INSPECTOR_TITLE = re.compile(r"^KEMT inspector - (running|paused) - ([0-9.]+) s$")


def find_window(environment, pattern, seconds=30.0):
    """The first shown window whose name matches the pattern, once it has the focus."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               env=environment, capture_output=True, text=True)
        for window in found.stdout.split():
            if subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment,
                              capture_output=True, timeout=5).returncode == 0:
                return window
        time.sleep(0.2)
    raise SystemExit(f"no window named {pattern!r} appeared")


def window_name(environment, window):
    return subprocess.run(["xdotool", "getwindowname", window], env=environment,
                          capture_output=True, text=True).stdout.strip()


def inspector_state(environment, window, wanted, seconds=10.0):
    """(state, machine time) from the inspector's title, once it shows the wanted state."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        match = INSPECTOR_TITLE.match(window_name(environment, window))
        if match and match.group(1) == wanted:
            return match.group(1), float(match.group(2))
        time.sleep(0.1)
    raise SystemExit(f"the inspector never showed {wanted}: {window_name(environment, window)!r}")


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    problems = []
    with virtual_display("1920x1080x24") as environment:
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(os.path.join(source, "examples", "fontstd.fnt"), work)
            with open(os.path.join(work, "os.os"), "wb") as program:
                program.write("".join(line + "\r\n" for line in PROGRAM_LINES).encode("latin-1"))
            dump = os.path.join(work, "dump.json")
            started = time.time()
            run = subprocess.Popen([kemt, "--mute", "--dump", dump, "--until", "120", "OS.OS"],
                                   cwd=work, env=environment, stderr=subprocess.PIPE, text=True)
            machine = find_window(environment, "^KEMT - ")
            if "(F12: inspector)" not in window_name(environment, machine):
                problems.append(f"the title {window_name(environment, machine)!r} does not name F12")
            time.sleep(4)  # past the start delay, into the loop
            machine = find_window(environment, "^KEMT - ")
            xdotool(environment, "key", "F12")
            inspector = find_window(environment, "^KEMT inspector")
            inspector_state(environment, inspector, "running")

            xdotool(environment, "key", "p")
            _, paused_at = inspector_state(environment, inspector, "paused")
            time.sleep(PAUSE_SECONDS)
            _, still_at = inspector_state(environment, inspector, "paused")
            if still_at != paused_at:
                problems.append(f"machine time went from {paused_at} to {still_at} while paused")
            xdotool(environment, "key", "--delay", "200", "s", "s", "s")
            time.sleep(0.5)
            _, stepped_at = inspector_state(environment, inspector, "paused")
            if not paused_at <= stepped_at < paused_at + 0.5:
                problems.append(f"three steps took machine time from {paused_at} to {stepped_at}")

            xdotool(environment, "key", "c")
            time.sleep(1.5)
            _, running_at = inspector_state(environment, inspector, "running")
            if running_at < stepped_at + 0.5:
                problems.append(f"machine time {running_at} did not run on from {stepped_at} after C")

            machine = find_window(environment, "^KEMT - ")
            xdotool(environment, "key", "F12")  # closes the inspector
            time.sleep(0.5)
            left = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^KEMT inspector"],
                                  env=environment, capture_output=True, text=True).stdout.split()
            if left:
                problems.append("F12 left the inspector open")
            xdotool(environment, "key", "q")
            try:
                _, errors = run.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                run.kill()
                raise SystemExit("kemt did not end after q")
            wall_seconds = time.time() - started
            with open(dump) as file:
                state = json.load(file)

    if state["end"] != "END":
        problems.append(f"end {state['end']}, expected END ({errors.strip()})")
    if state["ramCells"][105] != 0:
        problems.append("F12 reached the program")
    if state["ramCells"][106] < 10:
        problems.append(f"the program ran only {state['ramCells'][106]} rounds")
    # Machine time starts after the process does; the pause must be left out of it.
    if state["time"] > wall_seconds - PAUSE_SECONDS + 0.5:
        problems.append(f"machine time {state['time']} s after {wall_seconds:.3f} s of which "
                        f"{PAUSE_SECONDS} s were paused")
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("PASS: F12 opened and closed the inspector without reaching the program; "
          "the machine paused, stepped and ran on, and its time left the pause out")
    return 0


if __name__ == "__main__":
    sys.exit(main())

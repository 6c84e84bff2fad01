#!/usr/bin/env python3
"""Ends runs in a real window on a virtual X server from outside: SIGTERM
while the program waits in a long DELAY, SIGINT while it keeps rewriting a
file with FILEOUT, and --timeout while it waits. Each must end through the
normal end, with its own exit status (143, 130, 124), the dump, the audio
file and the recording written whole and the file holding one whole version
of its line; the recording replays headless to the same end.

usage: signals_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import virtual_display, wait_for_window  # noqa: E402

LINE = "ONE WHOLE LINE, WRITTEN AGAIN AND AGAIN"
WAITING = "FILEOUT\r\nRAN.TXT\r\nran\r\nDELAY\r\n1000\r\nEND\r\n"
REWRITING = f"FILEOUT\r\nRAN.TXT\r\nran\r\nLOOP\r\nFILEOUT\r\nOUT.TXT\r\n{LINE}\r\nGOTO\r\nloop\r\n"


def whole_wave(path):
    with wave.open(path, "rb") as file:
        frames = file.getnframes()
    return frames > 0 and 44 + 2 * frames == os.path.getsize(path)


def end_run(kemt, source, environment, program, stop, status, name):
    """Runs the program in the window, ends it with `stop` (a signal number,
    or a --timeout in seconds as text) and returns the problems found."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(source, "examples", "fontstd.fnt"), work)
        with open(os.path.join(work, "os.os"), "w", newline="") as file:
            file.write(program)
        with open(os.path.join(work, "events.txt"), "w") as file:
            file.write("0 key SPACE\n")  # past the start delay
        timeout = ["--timeout", stop] if isinstance(stop, str) else []
        run = subprocess.Popen([kemt, "--events", "events.txt", "--dump", "dump.json", "--audio-out", "audio.wav",
                                "--record", "run.rec", *timeout, "OS.OS"],
                               cwd=work, env=environment, stderr=subprocess.PIPE, text=True)
        try:
            wait_for_window(environment)
            deadline = time.monotonic() + 30
            while not os.path.exists(os.path.join(work, "RAN.TXT")) and time.monotonic() < deadline:
                time.sleep(0.05)
            time.sleep(0.5)
            if not isinstance(stop, str):
                run.send_signal(stop)
            _, errors = run.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            run.kill()
            run.wait()
            return [f"{name}: kemt did not end"]
        if run.returncode != status:
            return [f"{name}: exit status {run.returncode}, expected {status}: {errors.strip()}"]
        with open(os.path.join(work, "dump.json")) as file:
            end = json.load(file)["end"]
        if end != name:
            problems.append(f"{name}: the dump's end is {end}")
        if not whole_wave(os.path.join(work, "audio.wav")):
            problems.append(f"{name}: the audio file is not complete")
        written = os.path.join(work, "OUT.TXT")
        if program == REWRITING and open(written, "rb").read() != LINE.encode() + b"\r\n":
            problems.append(f"{name}: OUT.TXT holds {open(written, 'rb').read()!r}")
        replay = subprocess.run([kemt, "--headless", "--replay", "run.rec"], cwd=work, capture_output=True,
                                text=True, timeout=60)
        if replay.returncode != status or replay.stderr:
            problems.append(f"{name}: the replay exits with {replay.returncode}: {replay.stderr.strip()}")
    return problems


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    problems = []
    with virtual_display() as environment:
        problems += end_run(kemt, source, environment, WAITING, signal.SIGTERM, 143, "SIGTERM")
        problems += end_run(kemt, source, environment, REWRITING, signal.SIGINT, 130, "SIGINT")
        problems += end_run(kemt, source, environment, WAITING, "2", 124, "TIMEOUT")
    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("PASS: SIGTERM, SIGINT and --timeout end the window's run through its normal end")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

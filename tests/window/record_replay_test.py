#!/usr/bin/env python3
"""Records a session of the example desktop in a real window on a virtual X
server, driven by real X input (xdotool: clicks on the bar, one of them with
press and release in one instant, a window dragged
by its title, text typed into the notepad, ESC and X in the task manager),
then replays the recording headless: the replay must end as the window did,
with a byte-identical dump and screenshot. The clock program shows the time
of day, so the replay must also give the machine the very times it read.

usage: record_replay_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import picture_mapper, virtual_display, wait_for_window, xdotool  # noqa: E402


def drive_desktop(environment, window):
    """Real input for a short tour: start the clock and the notepad, drag the
    clock, start the colour mixer, write a line, open the task manager and leave with X."""
    # The desktop's mode is 640 × 480.
    pixel, _ = picture_mapper(environment, window)

    def move_to(x, y):
        xdotool(environment, *pixel(x, y))

    def click(x, y):
        move_to(x, y)
        time.sleep(0.3)
        xdotool(environment, "mousedown", "1")
        time.sleep(0.2)
        xdotool(environment, "mouseup", "1")
        time.sleep(1.0)

    click(268, 440)  # the notepad
    click(56, 440)   # the clock, in front of it
    # The colour mixer, with press and release in one instant: the recording
    # keeps the release as the machine got it, held back.
    move_to(162, 440)
    xdotool(environment, "click", "1")
    time.sleep(1.0)
    move_to(500, 35)  # the clock's title bar
    time.sleep(0.3)
    xdotool(environment, "mousedown", "1")
    time.sleep(0.3)
    for step in range(1, 11):
        move_to(500 - 39 * step, 35 + 16 * step)
        time.sleep(0.05)
    time.sleep(0.3)
    xdotool(environment, "mouseup", "1")
    time.sleep(1.0)
    click(412, 120)  # the notepad's first row
    xdotool(environment, "type", "--delay", "80", "hello")
    xdotool(environment, "key", "Return")
    time.sleep(2.5)  # the clock ticks on while nothing happens
    xdotool(environment, "key", "Escape")
    time.sleep(1.0)
    xdotool(environment, "key", "x")


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    problems = []
    with virtual_display() as environment:
        with tempfile.TemporaryDirectory() as work:
            desk = os.path.join(work, "desk")
            shutil.copytree(os.path.join(source, "examples"), desk)
            # The replay runs against the files as they were when the recording began.
            shutil.copytree(desk, os.path.join(work, "copy"))
            recording = os.path.join(work, "session.rec")
            run = subprocess.Popen([kemt, "--record", recording, "--dump", os.path.join(work, "window.json"),
                                    "--screenshot", os.path.join(work, "window.png"), "OS.OS"],
                                   cwd=desk, env=environment, stderr=subprocess.PIPE, text=True)
            started = time.time()
            wait_for_window(environment)
            time.sleep(4)  # past the start delay, onto the desktop
            drive_desktop(environment, wait_for_window(environment))
            try:
                _, errors = run.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                run.kill()
                raise SystemExit("kemt did not end after ESC and X")
            seconds = time.time() - started
            if run.returncode != 0:
                problems.append(f"the window run ended with status {run.returncode}: {errors.strip()}")
            replay = subprocess.run([kemt, "--headless", "--replay", recording, "--drive",
                                     "C=" + os.path.join(work, "copy"),
                                     "--dump", os.path.join(work, "replay.json"),
                                     "--screenshot", os.path.join(work, "replay.png")],
                                    cwd=work, capture_output=True, text=True, timeout=60)
            if replay.returncode != 0 or replay.stderr:
                problems.append(f"the replay: status {replay.returncode}, {replay.stderr.strip()!r}")
            for name in ("json", "png"):
                with open(os.path.join(work, "window." + name), "rb") as first, \
                        open(os.path.join(work, "replay." + name), "rb") as second:
                    if first.read() != second.read():
                        problems.append(f"the replay's {name} differs from the window's")
            with open(os.path.join(work, "window.json")) as file:
                started_programs = [slot["fileName"] for slot in json.load(file)["slots"] if slot.get("running")]
            if "\\MIXER.OS" not in started_programs:
                problems.append(f"the instant click did not start the colour mixer: {started_programs}")
            size = os.path.getsize(recording)
            with open(recording) as file:
                lines = file.read().splitlines()
            if lines[-1].split()[1:] != ["end", "EXIT"]:
                problems.append(f"the recording ends with {lines[-1]!r}, not with EXIT")
            if problems:
                shutil.copytree(work, os.path.join(tempfile.gettempdir(), "kemt-record-replay-failed"),
                                dirs_exist_ok=True)

    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print(f"PASS: a window session of {seconds:.1f} s with real X input replayed headless to the same "
          f"dump and screenshot; the recording has {len(lines)} lines, {size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

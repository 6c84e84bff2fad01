#!/usr/bin/env python3
"""The window's speed and Pause with real X input on a virtual X server: at
--speed 100000 a command takes 10 µs of machine time, as headless; Ctrl+F12
and Ctrl+F11 step the speed up and down and the title shows it; Pause stops
the machine with its clock and the title says so, and the run's machine time
leaves the paused seconds out.

usage: speed_pause_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from inspector_test import window_name
from window_test import virtual_display, wait_for_window, xdotool

RUN_SECONDS = 9.0
PAUSE_SECONDS = 2.0
START_DELAY_SECONDS = 3.0  # the boot's wait, before the program's first command
SPEED = 100_000
COUNTING = ["LOOP", "CALC", "VAR1", "+", "1", "IF>THEN", "VAR1", "1000000", "VARIS", "VAR1", "0",
            "ENDIF", "GOTO", "loop"]


def title_after(environment, window, keys):
    xdotool(environment, "key", "--window", window, *keys)
    time.sleep(0.4)
    return window_name(environment, window)


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    problems = []
    with virtual_display() as environment, tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(source, "examples", "fontstd.fnt"), work)
        with open(os.path.join(work, "OS.OS"), "w", newline="") as program:
            program.write("\r\n".join(COUNTING) + "\r\n")
        dump = os.path.join(work, "dump.json")
        run = subprocess.Popen([kemt, "--mute", "--speed", str(SPEED), "--timeout", str(RUN_SECONDS),
                                "--dump", dump, "OS.OS"], cwd=work, env=environment,
                               stderr=subprocess.PIPE, text=True)
        window = wait_for_window(environment)
        time.sleep(START_DELAY_SECONDS + 0.5)
        faster = title_after(environment, window, ["ctrl+F12"])
        slower = title_after(environment, window, ["ctrl+F11"])
        if "[speed 200 000 commands/s]" not in faster or "[speed 100 000 commands/s]" not in slower:
            problems.append(f"the title showed {faster!r} and {slower!r} after the speed keys")
        paused = title_after(environment, window, ["Pause"])
        time.sleep(PAUSE_SECONDS - 0.4)
        going = title_after(environment, window, ["Pause"])
        if "[paused" not in paused or "[paused" in going:
            problems.append(f"the title showed {paused!r} while paused and {going!r} after")
        _, errors = run.communicate(timeout=60)
        with open(dump) as file:
            state = json.load(file)
    machine, commands = state["time"], state["commands"]
    # Wall time less the pause, less the window's opening.
    if not RUN_SECONDS - PAUSE_SECONDS - 2.0 < machine <= RUN_SECONDS - PAUSE_SECONDS + 0.3:
        problems.append(f"machine time {machine} s after {RUN_SECONDS} s with {PAUSE_SECONDS} s paused")
    # 10 µs a command after the start delay; 0.8 s at twice the speed adds at most 10 %.
    expected = (machine - START_DELAY_SECONDS) * SPEED
    if not 0.9 * expected < commands < 1.2 * expected:
        problems.append(f"{commands} commands in {machine} s of machine time at {SPEED} a second ({errors.strip()})")
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("PASS: --speed paced the commands, the speed keys and Pause showed in the title, "
          "and the pause stood the clock still")
    return 0


if __name__ == "__main__":
    sys.exit(main())

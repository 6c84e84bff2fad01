#!/usr/bin/env python3
"""Runs kemt in a real window on a virtual X server and drives it with real X
input: keys typed and the pointer moved by xdotool must reach the program, at
the right mouse driver coordinates, and a window dragged by its title strip
with the real button must end up where it was dropped. Meanwhile the sound
goes to SDL's dummy audio driver (which takes it in real time, as a sound
card does) and to --audio-out, and Ctrl+F6 records the drag into
kemt-recording-1.wav with "[recording]" in the window title. Then the
example desktop gets clicks whose press and release come in one instant
(xdotool click) on its task bar, a program's button and close boxes, and a
drag of the same kind: every one must count.

usage: window_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

PROGRAM = """INITSCREEN
12
WIN
100
50
299
199
REWIN
SHOWMOUSE
LOOP
IFCRSFIELD
20
40
180
140
GETCURSER
TORAM
103
VAR1
TORAM
104
VAR2
ENDIF
KEYWAIT
a
gota
b
gotb
q
quit
ENDKEYWAIT
GOTO
loop
GOTA
TORAM
100
1
GOTO
loop
GOTB
TORAM
101
1
GOTO
loop
QUIT
END
REPAIR
TORAM
102
1
REWIN
GOTO
loop
"""


def free_display():
    for number in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise SystemExit("no free X display number")


@contextlib.contextmanager
def virtual_display(screen="1280x1024x24"):
    """The environment for programs on a virtual X server of their own, which
    stops when the block ends."""
    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        yield dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    finally:
        server.terminate()
        server.wait()


def wait_for_window(environment, seconds=30.0):
    """The shown window of kemt, once it takes the input focus. SDL may map and
    replace windows while it starts (slowly under the sanitizers), so a window
    found too early can be gone by the time it is used."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "KEMT"],
                               env=environment, capture_output=True, text=True)
        for window in found.stdout.split():
            focused = subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment,
                                     capture_output=True, timeout=5)
            if focused.returncode == 0:
                return window
        time.sleep(0.2)
    raise SystemExit("the window did not appear")


def xdotool(environment, *arguments):
    subprocess.run(["xdotool", *arguments], env=environment, check=True)


def wave_facts(path):
    """((channels, bytes per sample, rate), frames) of a WAV file, None without one."""
    if not os.path.exists(path):
        return None
    with wave.open(path, "rb") as file:
        return (file.getnchannels(), file.getsampwidth(), file.getframerate()), file.getnframes()


def picture_mapper(environment, window):
    """A function that moves the pointer to a pixel of the window's 640 x 480
    picture, shown at the largest whole scale that fits, centred, and the
    window's size."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", window], env=environment,
                              capture_output=True, text=True, check=True).stdout
    size = [line for line in geometry.splitlines() if "Geometry" in line][0].split()[-1]
    width, height = (int(part) for part in size.split("x"))
    scale = max(1, min(width // 640, height // 480))
    left, top = (width - 640 * scale) // 2, (height - 480 * scale) // 2

    def pixel(x, y):
        return ["mousemove", "--window", window, str(left + x * scale), str(top + y * scale)]
    return pixel, (width, height)


# Instant clicks on the example desktop, each given time to take effect: the
# task bar starts the monitor, the game, the clock and the notepad; the game's
# Start button starts a round; the close boxes end the clock and the game.
# Then the monitor, no longer under the clock, is dragged down by its title
# strip with press, move and release in one instant.
DESKTOP_CLICKS = [
    ("Monitor on the task bar", (374, 465)),
    ("Game on the task bar", (480, 465)),
    ("Clock on the task bar", (56, 440)),
    ("Notes on the task bar", (268, 440)),
    ("the game's Start", (140, 295)),
    ("the clock's close box", (405, 35)),
    ("the game's close box", (105, 85)),
]
MONITOR_DRAG = ((450, 45), (450, 145))


def desktop_problems(kemt, source, environment):
    """What went wrong when the example desktop got instant clicks in a window."""
    with tempfile.TemporaryDirectory() as work:
        for name in os.listdir(os.path.join(source, "examples")):
            shutil.copy(os.path.join(source, "examples", name), work)
        dump = os.path.join(work, "dump.json")
        run = subprocess.Popen([kemt, "--dump", dump, "--mute", "--until", "90", "OS.OS"],
                               cwd=work, env=environment, stderr=subprocess.PIPE, text=True)
        window = wait_for_window(environment)
        xdotool(environment, "key", "space")  # past the start delay
        time.sleep(2)
        window = wait_for_window(environment)
        pixel, _ = picture_mapper(environment, window)
        for _, point in DESKTOP_CLICKS:
            xdotool(environment, *pixel(*point), "click", "1")
            time.sleep(1.5)
        (x1, y1), (x2, y2) = MONITOR_DRAG
        xdotool(environment, *pixel(x1, y1), "mousedown", "1", *pixel(x2, y2), "mouseup", "1")
        time.sleep(1.5)
        xdotool(environment, "key", "Escape")
        time.sleep(1)
        xdotool(environment, "key", "x")
        try:
            _, errors = run.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            run.kill()
            return ["the desktop did not end after ESC X"]
        with open(dump) as file:
            state = json.load(file)
    problems = []
    if state["end"] != "EXIT":
        problems.append(f"desktop end {state['end']}, expected EXIT from the task manager ({errors.strip()})")
    running = {number: slot["fileName"] for number, slot in enumerate(state["slots"]) if slot.get("running")}
    expected = {1: "OS.OS", 2: "\\MONITOR.OS", 5: "\\NOTES.OS"}
    if running != expected:
        problems.append(f"desktop programs {running} after the clicks, expected {expected}")
    if state["ramCells"][722] != 1:
        problems.append("the game's Start click did not start a round")
    if state["slots"][2]["win"] != [330, 140, 629, 419]:
        problems.append(f"monitor at {state['slots'][2]['win']} after the instant drag, expected [330, 140, 629, 419]")
    return problems


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    with virtual_display() as environment:
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(os.path.join(source, "examples", "fontstd.fnt"), work)
            with open(os.path.join(work, "os.os"), "w", newline="\r\n") as program:
                program.write(PROGRAM)
            dump = os.path.join(work, "dump.json")
            audio = os.path.join(work, "audio.wav")
            run = subprocess.Popen([kemt, "--dump", dump, "--audio-out", audio, "--until", "60", "OS.OS"],
                                   cwd=work, env=environment, stderr=subprocess.PIPE, text=True)
            wait_for_window(environment)
            time.sleep(4)  # past the start delay, into the key loop
            window = wait_for_window(environment)
            # Mode 12 is 640 × 480.
            pixel, window_size = picture_mapper(environment, window)
            def move_to(x, y):
                xdotool(environment, *pixel(x, y))

            xdotool(environment, "key", "ctrl+F6")
            time.sleep(0.5)
            titled = subprocess.run(["xdotool", "search", "--name", r"KEMT.*\[recording\]"],
                                    env=environment, capture_output=True, text=True).stdout.split()
            # Drag the window by its title strip from (150, 55) to (250, 155), in steps.
            move_to(150, 55)
            time.sleep(0.3)
            xdotool(environment, "mousedown", "1")
            time.sleep(0.3)
            for step in range(1, 11):
                move_to(150 + 10 * step, 55 + 10 * step)
                time.sleep(0.05)
            time.sleep(0.2)
            xdotool(environment, "mouseup", "1")
            time.sleep(0.5)
            xdotool(environment, "key", "ctrl+F6")
            # Click into the moved window at its point (60, 70): screen (260, 220).
            move_to(260, 220)
            time.sleep(0.3)
            xdotool(environment, "mousedown", "1")
            time.sleep(0.5)
            xdotool(environment, "mouseup", "1")
            time.sleep(0.3)
            move_to(100, 50)
            time.sleep(0.3)
            xdotool(environment, "key", "--delay", "300", "a", "b")
            time.sleep(0.5)
            xdotool(environment, "key", "q")
            try:
                _, errors = run.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                run.kill()
                raise SystemExit("kemt did not end after q")
            with open(dump) as file:
                state = json.load(file)
            sound = wave_facts(audio)
            recording = wave_facts(os.path.join(work, "kemt-recording-1.wav"))
        problems = desktop_problems(kemt, source, environment)

    # On the 1280 × 1024 screen, 640 × 480 fits twice, and the window follows the mode at that scale.
    if window_size != (1280, 960):
        problems.append(f"window of {window_size[0]} x {window_size[1]}, expected 1280 x 960 (mode 12 at scale 2)")
    if state["end"] != "END":
        problems.append(f"end {state['end']}, expected END ({errors.strip()})")
    if state["ramCells"][100] != 1 or state["ramCells"][101] != 1:
        problems.append(f"keys not seen: cells 100, 101 = {state['ramCells'][100]}, {state['ramCells'][101]}")
    if (state["ramCells"][103], state["ramCells"][104]) != (60, 70):
        problems.append(f"click seen at window {state['ramCells'][103]}, {state['ramCells'][104]}, expected 60, 70")
    if state["mouse"]["pointer"] != [100, 50]:
        problems.append(f"pointer at {state['mouse']['pointer']}, expected [100, 50]")
    if not state["mouse"]["visible"]:
        problems.append("pointer not visible")
    if state["slots"][1]["win"] != [200, 150, 399, 299]:
        problems.append(f"window at {state['slots'][1]['win']} after the drag, expected [200, 150, 399, 299]")
    if state["ramCells"][102] != 1:
        problems.append("no repair after the drag")
    if not titled:
        problems.append("no [recording] in the window title while recording")
    for text in ("kemt: recording to ", "kemt: recording saved to "):
        if text not in errors:
            problems.append(f"stderr lacks {text!r}: {errors.strip()!r}")
    # The audio file ends with the run, a little before the dump is taken;
    # frames are counted in whole microseconds, as the file's writer does
    # (9.04 * 44100 in floating point falls just short of 398664).
    last_frame = int(round(state["time"] * 1_000_000)) * 44100 // 1_000_000
    if sound is None or sound[0] != (1, 2, 44100) or not last_frame - 44100 < sound[1] <= last_frame:
        problems.append(f"audio file {sound}, expected mono 16-bit 44100 Hz over {state['time']} s")
    if recording is None or recording[0] != (1, 2, 44100) or not 0.5 * 44100 < recording[1] < 10 * 44100:
        problems.append(f"recording {recording}, expected mono 16-bit 44100 Hz of about 2 s")
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("PASS: keys, a click, the pointer and a drag reached the program through a real window, "
          "with sound played, written and recorded; every instant click on the desktop counted")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the example desktop in a real window on a virtual X server of
1280 × 1000 pixels. When the desktop switches from the text screen to its
640 × 480 mode, the window grows to scale 2 and must still lie whole on the
screen, and a click on the lower row of the task bar must start that
program. Then the window is made smaller than the picture at scale 2 (shown
once, with black bars) and smaller than the picture itself (shrunk, keeping
its aspect): the whole picture must show, read back from the X server, and a
click on the bar must still reach the button under the pointer.

usage: display_fit_test.py KEMT SOURCE_DIR
Exits 0 when the check passes, 77 (skipped) without Xvfb or xdotool.
"""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import virtual_display, wait_for_window, xdotool  # noqa: E402

SCREEN = (1280, 1000)
PICTURE = (640, 480)
# Centres of the lower row's buttons of the task bar, in the desktop's screen pixels.
SNAPSHOT, MONITOR, GAME = (57, 465), (375, 465), (481, 465)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def lit_box(display, left, top, width, height):
    """The smallest box (left, top, right, bottom), relative to the area given,
    that holds every pixel of the area on the screen that is not black; None
    without libX11 or when all of it is black."""
    try:
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    except OSError:
        return None
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        return None
    z_pixmap = 2
    image = x11.XGetImage(connection, x11.XDefaultRootWindow(connection), left, top, width, height,
                          0xFFFFFFFF, z_pixmap).contents
    pixels = ctypes.string_at(image.data, image.bytes_per_line * height)
    stride = image.bytes_per_line
    x11.XCloseDisplay(connection)
    rows = [y for y in range(height) if pixels[y * stride:y * stride + width * 4].strip(b"\0")]
    if not rows:
        return None
    columns = [x for x in range(width)
               if any(pixels[y * stride + x * 4:y * stride + x * 4 + 3] != b"\0\0\0" for y in rows[::8])]
    return min(columns), rows[0], max(columns), rows[-1]


def geometry(environment, window):
    """(x, y, width, height) of the window, as the X server has it."""
    text = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=environment,
                          capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in text.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def shown_area(width, height):
    """Where the renderer shows the picture in a window of that size: centred,
    at the largest whole scale, or shrunk to fit keeping the aspect."""
    scale = min(width // PICTURE[0], height // PICTURE[1])
    if scale >= 1:
        shown = (PICTURE[0] * scale, PICTURE[1] * scale)
    elif width * PICTURE[1] <= height * PICTURE[0]:
        shown = (width, width * PICTURE[1] // PICTURE[0])
    else:
        shown = (height * PICTURE[0] // PICTURE[1], height)
    return (width - shown[0]) // 2, (height - shown[1]) // 2, shown[0], shown[1]


def click(environment, window, area, point):
    left, top, width, height = area
    x = left + (point[0] * width + width // 2) // PICTURE[0]
    y = top + (point[1] * height + height // 2) // PICTURE[1]
    xdotool(environment, "mousemove", "--window", window, str(x), str(y))
    time.sleep(0.3)
    xdotool(environment, "mousedown", "1")
    time.sleep(0.2)
    xdotool(environment, "mouseup", "1")
    time.sleep(1.5)


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool missing")
        return 77
    problems = []
    with virtual_display(f"{SCREEN[0]}x{SCREEN[1]}x24") as environment:
        with tempfile.TemporaryDirectory() as work:
            desk = os.path.join(work, "desk")
            shutil.copytree(os.path.join(source, "examples"), desk)
            dump = os.path.join(work, "dump.json")
            run = subprocess.Popen([kemt, "--dump", dump, "--timeout", "90", "OS.OS"], cwd=desk,
                                   env=environment, stderr=subprocess.PIPE, text=True)
            window = wait_for_window(environment)
            xdotool(environment, "key", "space")  # past the start screen
            deadline = time.time() + 20
            while geometry(environment, window)[2:] != (1280, 960) and time.time() < deadline:
                time.sleep(0.2)
            time.sleep(1.0)
            x, y, width, height = geometry(environment, window)
            if (width, height) != (1280, 960):
                problems.append(f"window of {width} x {height} in the desktop's mode, expected 1280 x 960")
            if x < 0 or y < 0 or x + width > SCREEN[0] or y + height > SCREEN[1]:
                problems.append(f"window at {x}, {y} sized {width} x {height} is not whole on the screen")
            click(environment, window, shown_area(width, height), SNAPSHOT)

            # Smaller than the picture at scale 2, then smaller than the picture.
            for size, button in (((1000, 700), GAME), ((600, 400), MONITOR)):
                xdotool(environment, "windowsize", window, str(size[0]), str(size[1]))
                time.sleep(1.0)
                x, y, width, height = geometry(environment, window)
                area = shown_area(width, height)
                box = lit_box(environment["DISPLAY"], x, y, width, height)
                wanted = (area[0], area[1], area[0] + area[2] - 1, area[1] + area[3] - 1)
                if box is None or any(abs(got - want) > 2 for got, want in zip(box, wanted)):
                    problems.append(f"in a {width} x {height} window the picture shows over {box}, "
                                    f"expected {wanted}")
                click(environment, window, area, button)
            xdotool(environment, "key", "Escape")
            time.sleep(1.0)
            xdotool(environment, "key", "x")
            try:
                _, errors = run.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                run.kill()
                raise SystemExit("kemt did not end after ESC and X")
            with open(dump) as file:
                state = json.load(file)

    started = sorted(slot["fileName"].upper().lstrip("\\") for slot in state["slots"][2:] if slot["fileName"])
    if started != ["GAME.OS", "MONITOR.OS", "SNAPSHOT.OS"]:
        problems.append(f"the clicks on the bar started {started}, expected the game, the monitor and "
                        f"the snapshot ({errors.strip()})")
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("PASS: the window lies whole on a small screen after the mode change, shows the whole "
          "picture when smaller, and clicks reach the bar's lower row")
    return 0


if __name__ == "__main__":
    sys.exit(main())

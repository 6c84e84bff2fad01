#!/usr/bin/env python3
"""The window's sound as a sound device takes it, under loads, in the real
window on a virtual X server with SDL's disk audio driver, which writes the
device's stream to a file at the device's pace.

For each load, a run of kemt with background music playing (a 1760 Hz square
wave that never stands still for a millisecond): the frames the device took
per second of wall time, the gaps (a millisecond or more of one level: the
queue ran dry and SDL played silence, or kemt padded it), and kemt's own
account of its queue (--frame-stats). Then the latency from a key that
starts a tone to the tone's first sample at the device, over many keys.

How the file maps to wall time: the disk driver takes one device buffer from
the queue, writes it through a stdio stream and sleeps for the buffer's
length in whole milliseconds; the stream reaches the file in blocks of its
own size, so the file grows in steps that do not end on buffers. This
script watches the file's size from a thread, stamping every change with the
host's monotonic clock (the clock kemt's steady clock reads). A step to size
S happens while the driver writes the buffer that holds byte S, so each step
dates one buffer; buffers between two steps are dated by interpolation, and
a frame sounds at its buffer's date plus its place in the buffer at 44100 Hz
(a real device plays a buffer from its start on). Keys are pressed through
XTEST, the extension xdotool uses, from this process: the key's time is read
just before the request leaves, with no process start in between.

usage: window_audio.py SOURCE_DIR DISPLAY KEMT [KEMT ...] [--seconds N] [--keys N] [--rounds N] [--only NAME]
Builds given together are measured in turn within each round, and the
medians of the rounds end the output.
"""
import argparse
import array
import ctypes
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE_HZ = 44100
FRAME_BYTES = 2  # mono, 16-bit
PRECISE_SECONDS = 0.001  # a step of the file's size is dated to within this, or not used
GAP_FRAMES = RATE_HZ // 1000  # one level held this long is a gap: the music never is

# Background music: whole notes, legato, at the slowest tempo, for a minute.
MUSIC = "PLAY\r\nMB ML T32 O5 L1 AAAAAAAA\r\n"
COUNT_LOOP = ("LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n1000000\r\nVARIS\r\nVAR1\r\n0\r\n"
              "ENDIF\r\nGOTO\r\nloop\r\n")
DELAY_LOOP = "LOOP\r\nDELAY\r\n0.1\r\nGOTO\r\nloop\r\n"
# Fills the whole 640 × 480 screen with the next colour, every command but one.
REPAINT_LOOP = ("INITSCREEN\r\n12\r\nLOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n15\r\nVARIS\r\n"
                "VAR1\r\n0\r\nENDIF\r\nLINEBF\r\n0\r\n0\r\n639\r\n479\r\nVAR1\r\nGOTO\r\nloop\r\n")
# The load programs: the first file is slot 1's.
LOADS = {
    "counting": {"OS.OS": MUSIC + COUNT_LOOP},
    "delay": {"OS.OS": MUSIC + DELAY_LOOP},
    "19 busy": {"OS.OS": MUSIC + "KEXEXEC\r\nBUSY.OS\r\n" * 18 + COUNT_LOOP, "BUSY.OS": COUNT_LOOP},
    "repaint": {"OS.OS": MUSIC + REPAINT_LOOP},
    "wave+music": {"OS.OS": "WAVEPLAY\r\nNOISE.WAV\r\n" + MUSIC + COUNT_LOOP},
}
# Waits for keys; "a" sounds a tone of 1000 Hz for two ticks (110 ms).
KEY_PROGRAM = ("LOOP\r\nKEYWAIT\r\na\r\ntone\r\nENDKEYWAIT\r\nGOTO\r\nloop\r\nTONE\r\nSOUND\r\n1000\r\n2\r\n"
               "GOTO\r\nloop\r\n")
KEY_LOADS = {
    "idle": {"OS.OS": KEY_PROGRAM},
    "busy": {"OS.OS": "KEXEXEC\r\nBUSY.OS\r\n" + KEY_PROGRAM, "BUSY.OS": COUNT_LOOP},
}
START_SECONDS = 5.0  # the boot screen and the window's opening, with room to spare


def noise_wave(seconds):
    """A wave file of 8-bit noise at 22050 Hz: 44 bytes of header, never read."""
    generator = random.Random(1)
    return bytes(44) + bytes(generator.randrange(64, 192) for _ in range(int(seconds * 22050)))


class FileWatch:
    """Stamps every change of a file's size with the host's monotonic clock."""

    def __init__(self, path):
        self.path = path
        self.steps = []  # (seconds before, seconds after, size): the size changed between the two readings
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        size, before = 0, time.monotonic()
        while not self._stop.is_set():
            try:
                now_size = os.stat(self.path).st_size
            except FileNotFoundError:
                now_size = 0
            now = time.monotonic()
            if now_size != size:
                self.steps.append((before, now, now_size))
                size = now_size
            before = now
            time.sleep(0.0003)

    def stop(self):
        self._stop.set()
        self._thread.join()


class BufferClock:
    """Dates the device's buffers from the steps of the file's size."""

    def __init__(self, steps, buffer_frames):
        self.buffer_frames = buffer_frames
        buffer_bytes = buffer_frames * FRAME_BYTES
        # Each step dates the buffer that holds its first byte not yet in
        # the file; steps read less sharply than PRECISE_SECONDS (the
        # watching thread was not scheduled) are left to the interpolation.
        self.points = [(size // buffer_bytes, (before + after) / 2) for before, after, size in steps
                       if after - before <= PRECISE_SECONDS]
        self.resolution = statistics.median(after - before for before, after, _ in steps) if steps else 0

    def buffer_seconds(self, buffer):
        """The host time at which the device took buffer number `buffer`."""
        points = self.points
        if not points or buffer < points[0][0] or buffer > points[-1][0]:
            return None
        low, high = 0, len(points) - 1
        while high - low > 1:
            middle = (low + high) // 2
            if points[middle][0] <= buffer:
                low = middle
            else:
                high = middle
        (b0, t0), (b1, t1) = points[low], points[high]
        return t0 if b1 == b0 else t0 + (t1 - t0) * (buffer - b0) / (b1 - b0)

    def frame_seconds(self, frame):
        """The host time at which frame number `frame` sounds at the device."""
        start = self.buffer_seconds(frame // self.buffer_frames)
        return None if start is None else start + (frame % self.buffer_frames) / RATE_HZ


class Keyboard:
    """Presses keys through XTEST on the given display."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)

    def press(self, name):
        """Presses and releases a key; the host time just before the press left."""
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        pressed = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.03)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return pressed

    def close(self):
        self.x11.XCloseDisplay(self.display)


def buffer_frames(source):
    """The device buffer kemt asks SDL for, as its sources declare it."""
    for name in ("audio_queue.h", "audio_device.h"):
        path = os.path.join(source, "host", name)
        found = os.path.exists(path) and re.search(r"DEVICE_BUFFER_FRAMES\s*=\s*(\d+)", open(path).read())
        if found:
            return int(found.group(1))
    raise SystemExit("no DEVICE_BUFFER_FRAMES in " + source)


def run_kemt(kemt, display, folder, programs, seconds, during=None):
    """Runs kemt on slot 1's program for `seconds` of wall time; calls `during`
    while it runs. Returns the frames written, the file's steps and stderr."""
    for name, text in programs.items():
        with open(os.path.join(folder, name), "w", newline="") as file:
            file.write(text)
    stream = os.path.join(folder, "device.raw")
    if os.path.exists(stream):
        os.remove(stream)
    environment = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=stream)
    watch = FileWatch(stream)
    process = subprocess.Popen([kemt, "--frame-stats", "--timeout", str(seconds), "OS.OS"], cwd=folder,
                               env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    result = during() if during else None
    _, errors = process.communicate()
    watch.stop()
    frames = array.array("h")
    with open(stream, "rb") as file:
        frames.frombytes(file.read())
    return frames, watch.steps, errors, result


def gaps(frames, first, last):
    """Runs of GAP_FRAMES or more of one level between two frames: (count, frames in them)."""
    count = total = 0
    run, level = 0, None
    for index in range(first, last):
        value = frames[index]
        if value == level:
            run += 1
            continue
        if run >= GAP_FRAMES:
            count, total = count + 1, total + run
        run, level = 1, value
    if run >= GAP_FRAMES:
        count, total = count + 1, total + run
    return count, total


def measure_load(kemt, display, folder, name, programs, seconds, device_buffer):
    frames, steps, errors, _ = run_kemt(kemt, display, folder, programs, START_SECONDS + seconds)
    clock = BufferClock(steps, device_buffer)
    sounding = next((index for index, value in enumerate(frames) if value != 0), None)
    if sounding is None:
        return f"{name}: no sound reached the device\n{errors}", None
    # From half a second after the music began to 0.3 s before the end, which
    # the closing device may cut.
    first = sounding + RATE_HZ // 2
    last = len(frames) - int(0.3 * RATE_HZ)
    first_buffer, last_buffer = first // device_buffer + 1, last // device_buffer
    begin, end = clock.buffer_seconds(first_buffer), clock.buffer_seconds(last_buffer)
    rate = (last_buffer - first_buffer) * device_buffer / (end - begin)
    # The rate over each whole second.
    seconds_rates = []
    buffer = first_buffer
    step = RATE_HZ // device_buffer
    while buffer + step <= last_buffer:
        t0, t1 = clock.buffer_seconds(buffer), clock.buffer_seconds(buffer + step)
        seconds_rates.append(step * device_buffer / (t1 - t0))
        buffer += step
    gap_count, gap_frames = gaps(frames, first, last)
    queue = " ".join(line for line in errors.splitlines() if "kemt: sound:" in line)
    line = (f"{name}: {rate:.0f} frames/s ({100 * (rate / RATE_HZ - 1):+.2f} %) over {end - begin:.1f} s, "
            f"each second {min(seconds_rates):.0f} to {max(seconds_rates):.0f}; "
            f"{gap_count} gaps ({1000 * gap_frames / RATE_HZ:.1f} ms)" + (f"\n    {queue}" if queue else ""))
    return line, (rate, f"{gap_count}")


def measure_latency(kemt, display, folder, name, programs, keys, device_buffer):
    generator = random.Random(2)
    seconds = START_SECONDS + keys * 0.35 + 1

    def press_keys():
        keyboard = Keyboard(display)
        time.sleep(START_SECONDS)
        pressed = []
        for _ in range(keys):
            pressed.append(keyboard.press("a"))
            time.sleep(0.25 + generator.uniform(0, 0.05))  # the tone is over, at a new phase of the buffers
        keyboard.close()
        return pressed

    frames, steps, errors, pressed = run_kemt(kemt, display, folder, programs, seconds, press_keys)
    clock = BufferClock(steps, device_buffer)
    # Each tone begins with the first sound after 50 ms of silence.
    onsets, silent = [], GAP_FRAMES * 50
    for index, value in enumerate(frames):
        if value == 0:
            silent += 1
            continue
        if silent >= GAP_FRAMES * 50:
            onsets.append(clock.frame_seconds(index))
        silent = 0
    latencies = []
    for key in pressed:
        later = [onset for onset in onsets if onset is not None and onset > key]
        if later and later[0] - key < 0.25:
            latencies.append(1000 * (later[0] - key))
    if not latencies:
        return f"{name}: no tone reached the device\n{errors}", None
    latencies.sort()
    median = statistics.median(latencies)
    return (f"{name}: key to first sample median {statistics.median(latencies):.1f} ms, "
            f"{latencies[0]:.1f} to {latencies[-1]:.1f} ms, "
            f"90 % under {latencies[int(0.9 * (len(latencies) - 1))]:.1f} ms "
            f"({len(latencies)} of {keys} keys; the file's size read every {1000 * clock.resolution:.2f} ms)",
            (median, f"{latencies[int(0.9 * (len(latencies) - 1))]:.1f}"))


def source_of(kemt, fallback):
    """The source tree of a build (build/kemt in it), or the bench's own."""
    tree = os.path.dirname(os.path.dirname(kemt))
    return tree if os.path.exists(os.path.join(tree, "host")) else fallback


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("display")
    parser.add_argument("kemt", nargs="+", help="builds to measure side by side, alternating")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--keys", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--only", help="the one load or latency case to run")
    arguments = parser.parse_args()
    builds = [os.path.realpath(kemt) for kemt in arguments.kemt]
    buffers = {kemt: buffer_frames(source_of(kemt, arguments.source)) for kemt in builds}
    figures = {}  # (case, build): the figures of each round
    folder = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(arguments.source, "examples", "fontstd.fnt"), folder)
        with open(os.path.join(folder, "NOISE.WAV"), "wb") as file:
            file.write(noise_wave(START_SECONDS + arguments.seconds + 5))
        for round_number in range(1, arguments.rounds + 1):
            for kemt in builds:
                print(f"round {round_number}, {kemt} (device buffer {buffers[kemt]} frames), "
                      f"each load {arguments.seconds:g} s after the start", flush=True)
                cases = [(name, measure_load, (name, programs, arguments.seconds, buffers[kemt]))
                         for name, programs in LOADS.items()]
                cases += [("latency " + name, measure_latency, ("latency " + name, programs, arguments.keys,
                                                                buffers[kemt]))
                          for name, programs in KEY_LOADS.items()]
                for name, measure, rest in cases:
                    if arguments.only not in (None, name):
                        continue
                    line, figure = measure(kemt, arguments.display, folder, *rest)
                    print("  " + line, flush=True)
                    figures.setdefault((name, kemt), []).append(figure)
        if arguments.rounds > 1:
            print(f"medians of {arguments.rounds} rounds, and the gaps or the 90th percentiles of each round:")
            for (name, kemt), values in figures.items():
                kept = [value for value in values if value]
                if not kept:
                    print(f"  {name}, {kemt}: none")
                    continue
                middle = statistics.median(value[0] for value in kept)
                unit, others = ("ms", "90 % under") if name.startswith("latency") else ("frames/s", "gaps")
                print(f"  {name}, {kemt}: {middle:.1f} {unit}; {others} {', '.join(value[1] for value in kept)}")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    sys.exit(main())

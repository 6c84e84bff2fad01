#!/usr/bin/env python3
"""How `kemt --headless` ends as a process, beyond what the cases of
run_e2e.py can show:

- SIGTERM and SIGINT end a program that keeps rewriting a file with FILEOUT
  through the normal end: exit status 143 and 130 (SIGHUP, SIGQUIT, SIGUSR1
  and SIGALRM as SIGTERM does), the dump, screenshot,
  audio file and recording written whole, the file holding one complete
  version of its line, and the recording replays to the same dump;
- a trace into a pipe whose reader went away is an error of the trace alone:
  status 3, the dump written;
- --timeout ends a busy run with exit status 124 and its dump, and a run
  stuck in a host command a little later, without its results;
- a result file that cannot be written, or a named pipe that nothing reads,
  is refused before the machine starts (status 2, nothing ran), and one whose writing fails at the end gives
  status 3;
- a recording edited to map a drive or its current folder to another host
  folder is refused (status 2) and writes nothing there;
- a busy run without --until or --timeout says once, after a few seconds,
  how to bound it; one with --timeout does not;
- a program that waits for a file another process puts on its drive is not
  taken for an idle one: it sees the file and ends.

usage: ends_test.py KEMT SOURCE_DIR
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

LONGEST_RUN_SECONDS = 60  # a run that takes longer than this has hung
FIRST = "THE FIRST VERSION OF THIS LINE, WRITTEN AGAIN AND AGAIN"
SECOND = "THE SECOND VERSION, LONGER THAN THE FIRST ONE BY SOME WORDS AT ITS END"

# Writes RAN.TXT once, then rewrites OUT.TXT with one line or the other for ever.
REWRITING = "\r\n".join([
    "FILEOUT", "RAN.TXT", "ran",
    "LOOP",
    "FILEOUT", "OUT.TXT", FIRST,
    "FILEOUT", "OUT.TXT", SECOND,
    "GOTO", "loop",
]) + "\r\n"


def prepare(work, source, program):
    shutil.copy(os.path.join(source, "examples", "fontstd.fnt"), work)
    with open(os.path.join(work, "os.os"), "w", newline="") as file:
        file.write(program)


def wait_for_file(path, run):
    deadline = time.monotonic() + LONGEST_RUN_SECONDS
    while not os.path.exists(path):
        if run.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def whole_wave(path):
    """Whether the WAV file's header counts every frame the file holds."""
    with wave.open(path, "rb") as file:
        frames = file.getnframes()
    return frames > 0 and 44 + 2 * frames == os.path.getsize(path)


def check_signal(kemt, source, number, status, name, problems):
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
        prepare(work, source, REWRITING)
        run = subprocess.Popen([kemt, "--headless", "--dump", "dump.json", "--screenshot", "screen.png",
                                "--audio-out", "audio.wav", "--record", "run.rec", "OS.OS"],
                               cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            if not wait_for_file(os.path.join(work, "RAN.TXT"), run):
                problems.append(f"{name}: the program did not start")
                return
            time.sleep(0.2)  # well into the loop
            run.send_signal(number)
            _, errors = run.communicate(timeout=LONGEST_RUN_SECONDS)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        if run.returncode != status:
            problems.append(f"{name}: exit status {run.returncode}, expected {status}: {errors.strip()}")
            return
        with open(os.path.join(work, "dump.json"), "rb") as file:
            dump = file.read()
        if json.loads(dump)["end"] != name:
            problems.append(f"{name}: the dump's end is {json.loads(dump)['end']}")
        with open(os.path.join(work, "OUT.TXT"), "rb") as file:
            written = file.read()
        if written not in (FIRST.encode() + b"\r\n", SECOND.encode() + b"\r\n"):
            problems.append(f"{name}: OUT.TXT holds {written!r}, not one whole version of its line")
        with open(os.path.join(work, "screen.png"), "rb") as file:
            if file.read(8) != b"\x89PNG\r\n\x1a\n":
                problems.append(f"{name}: no screenshot")
        if not whole_wave(os.path.join(work, "audio.wav")):
            problems.append(f"{name}: the audio file is not complete")
        with open(os.path.join(work, "run.rec")) as file:
            lines = file.read().splitlines()
        if not lines[-1].endswith(f" end {name}") or not any(line.endswith(f" halt {name}") for line in lines):
            problems.append(f"{name}: the recording does not end with the halt: {lines[-2:]}")
        replay = subprocess.run([kemt, "--headless", "--replay", "run.rec", "--dump", "replayed.json"],
                                cwd=work, capture_output=True, text=True, timeout=LONGEST_RUN_SECONDS)
        if replay.returncode != status:
            problems.append(f"{name}: the replay exits with {replay.returncode}: {replay.stderr.strip()}")
        else:
            with open(os.path.join(work, "replayed.json"), "rb") as file:
                if file.read() != dump:
                    problems.append(f"{name}: the replay's dump differs from the run's")


def check_broken_pipe(kemt, source, problems):
    """A trace (megabytes) into a pipe whose reader went away fails alone: the dump is written."""
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
        prepare(work, source, COUNTING)
        run = subprocess.Popen([kemt, "--headless", "--trace", "/dev/stdout", "--dump", "dump.json",
                                "--until", "5", "OS.OS"],
                               cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            run.stdout.readline()
            run.stdout.close()  # as `| head -1` does
            errors = run.communicate(timeout=LONGEST_RUN_SECONDS)[1]
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        if run.returncode != 3 or "trace file /dev/stdout was not written whole" not in errors:
            problems.append(f"a broken trace pipe: exit status {run.returncode}, expected 3: {errors.strip()}")
        elif json.load(open(os.path.join(work, "dump.json")))["end"] != "UNTIL":
            problems.append("a broken trace pipe: the dump does not show the run's end")


def run_for(kemt, work, arguments, stdout=subprocess.DEVNULL):
    started = time.monotonic()
    completed = subprocess.run([kemt, "--headless", *arguments, "OS.OS"], cwd=work, stdout=stdout,
                               stderr=subprocess.PIPE, text=True, timeout=LONGEST_RUN_SECONDS)
    return completed, time.monotonic() - started


def check_timeouts(kemt, source, problems):
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
        prepare(work, source, REWRITING)
        completed, seconds = run_for(kemt, work, ["--timeout", "0.3", "--dump", "dump.json"])
        if completed.returncode != 124:
            problems.append(f"--timeout: exit status {completed.returncode}: {completed.stderr.strip()}")
        elif json.load(open(os.path.join(work, "dump.json")))["end"] != "TIMEOUT":
            problems.append("--timeout: the dump does not end with TIMEOUT")
        if seconds > 10:
            problems.append(f"--timeout 0.3 took {seconds:.1f} s")
    # A host command that runs on keeps the machine from its next turn.
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
        prepare(work, source, "SHELL\r\nsleep 4\r\nEND\r\n")
        completed, seconds = run_for(kemt, work, ["--host-shell", "--timeout", "0.1", "--dump", "dump.json"])
        if completed.returncode != 124 or "did not end" not in completed.stderr:
            problems.append(f"--timeout in a host command: exit status {completed.returncode}: "
                            f"{completed.stderr.strip()}")
        if seconds > 5:
            problems.append(f"--timeout 0.1 in a host command took {seconds:.1f} s")


# Counts to a million again and again: busy for ever, never idle.
COUNTING = "\r\n".join([
    "LOOP", "CALC", "VAR1", "+", "1",
    "IF>THEN", "VAR1", "1000000", "VARIS", "VAR1", "0", "ENDIF",
    "GOTO", "loop",
]) + "\r\n"
HINT = "--until SECONDS (machine time) or --timeout SECONDS (host time)"


def check_hint(kemt, source, problems):
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as unbounded, \
            tempfile.TemporaryDirectory(prefix="kemt-ends-") as bounded:
        prepare(unbounded, source, COUNTING)
        prepare(bounded, source, COUNTING)
        run = subprocess.Popen([kemt, "--headless", "--dump", "dump.json", "OS.OS"], cwd=unbounded,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        timed = subprocess.Popen([kemt, "--headless", "--timeout", "7", "OS.OS"], cwd=bounded,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            ready, _, _ = select.select([run.stderr], [], [], LONGEST_RUN_SECONDS)
            first = run.stderr.readline() if ready else ""
            run.send_signal(signal.SIGINT)
            rest = run.communicate(timeout=LONGEST_RUN_SECONDS)[1]
            timed_errors = timed.communicate(timeout=LONGEST_RUN_SECONDS)[1]
        finally:
            for process in (run, timed):
                if process.poll() is None:
                    process.kill()
                    process.wait()
        if HINT not in first or HINT in rest or run.returncode != 130:
            problems.append(f"the unbounded run did not give the hint once: {first + rest!r}, status {run.returncode}")
        if HINT in timed_errors or timed.returncode != 124:
            problems.append(f"the run with --timeout: {timed_errors!r}, status {timed.returncode}")


# Lists its folder until READY.TXT is there, then ends.
AWAITING_FILE = "\r\n".join([
    "LOOP", "SEARCHTYP", "READY.TXT", "VAR5",
    "IF=THEN", "VAR5", "READY.TXT", "END", "ENDIF",
    "GOTO", "loop",
]) + "\r\n"


def check_file_from_outside(kemt, source, problems):
    with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
        prepare(work, source, AWAITING_FILE)
        run = subprocess.Popen([kemt, "--headless", "--dump", "dump.json", "OS.OS"], cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            time.sleep(2)  # past the idle rule's first looks
            with open(os.path.join(work, "READY.TXT"), "w") as file:
                file.write("ready\r\n")
            errors = run.communicate(timeout=LONGEST_RUN_SECONDS)[1]
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        end = json.load(open(os.path.join(work, "dump.json")))["end"] if run.returncode == 0 else None
        if end != "END":
            problems.append(f"a program waiting for a file ended {end}, status {run.returncode}: {errors.strip()}")


def check_results(kemt, source, problems):
    cases = [
        # (arguments, standard output, status, text on standard error)
        (["--dump", "missing/dump.json"], None, 2, "cannot write the dump to missing/dump.json"),
        (["--screenshot", "."], None, 2, "it is a folder"),
    ]
    if os.path.exists("/dev/full"):
        cases += [
            (["--dump", "/dev/full"], None, 3, "cannot write the dump"),
            (["--screenshot", "/dev/full"], None, 3, "screenshot not written"),
            (["--trace", "/dev/full"], None, 3, "trace file /dev/full was not written whole"),
            (["--print-screen"], "/dev/full", 3, "could not be printed"),
        ]
    for arguments, stdout, status, message in cases:
        with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
            prepare(work, source, "FILEOUT\r\nRAN.TXT\r\nran\r\nEND\r\n")
            with open(stdout or os.devnull, "w") as out:
                completed, _ = run_for(kemt, work, arguments, stdout=out)
            ran = os.path.exists(os.path.join(work, "RAN.TXT"))
            if completed.returncode != status or message not in completed.stderr:
                problems.append(f"{' '.join(arguments)}: exit status {completed.returncode}, expected {status}: "
                                f"{completed.stderr.strip()}")
            if ran != (status != 2):
                problems.append(f"{' '.join(arguments)}: the program {'ran' if ran else 'did not run'}")


def check_named_pipes(kemt, source, problems):
    """A named pipe nothing reads is refused at start for every output, not waited on."""
    options = ["--dump", "--screenshot", "--trace", "--audio-out", "--record"]
    for option in options:
        with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work:
            prepare(work, source, "FILEOUT\r\nRAN.TXT\r\nran\r\nEND\r\n")
            os.mkfifo(os.path.join(work, "pipe"))
            try:
                completed, _ = run_for(kemt, work, [option, "pipe", "--timeout", "5"])
            except subprocess.TimeoutExpired:
                problems.append(f"{option} pipe: kemt waits for the pipe's reader")
                continue
            if completed.returncode != 2 or "it is a named pipe" not in completed.stderr:
                problems.append(f"{option} pipe: exit status {completed.returncode}, expected 2: "
                                f"{completed.stderr.strip()}")
            if os.path.exists(os.path.join(work, "RAN.TXT")):
                problems.append(f"{option} pipe: the program ran")


def check_hostile_recording(kemt, source, problems):
    """A recording edited to map a drive or its current folder elsewhere is
    refused, naming the drive and the folder, and writes nothing there."""
    edits = [
        # (the recorded line, as edited, the refusal's words)
        (lambda work, victim: f"drive D {victim}", "drive D: to "),
        (lambda work, victim: f"directory {victim}", "current folder (drive C:) is "),
    ]
    for edit, words in edits:
        with tempfile.TemporaryDirectory(prefix="kemt-ends-") as work, \
                tempfile.TemporaryDirectory(prefix="kemt-victim-") as victim:
            prepare(work, source, "FILEOUT\r\nD:\\OUT.TXT\r\nwritten\r\nFILEOUT\r\nOUT.TXT\r\nwritten\r\nEND\r\n")
            os.mkdir(os.path.join(work, "d"))
            completed, _ = run_for(kemt, work, ["--drive", "D=d", "--record", "run.rec"])
            if completed.returncode != 0:
                problems.append(f"a recording to edit: exit status {completed.returncode}: {completed.stderr.strip()}")
                return
            with open(os.path.join(work, "run.rec")) as file:
                lines = file.read().splitlines()
            changed = edit(work, victim)
            lines = [changed if line.split(" ")[0] == changed.split(" ")[0] else line for line in lines]
            with open(os.path.join(work, "run.rec"), "w") as file:
                file.write("\n".join(lines) + "\n")
            replay = subprocess.run([kemt, "--headless", "--replay", "run.rec"], cwd=work, capture_output=True,
                                    text=True, timeout=LONGEST_RUN_SECONDS)
            if replay.returncode != 2 or words + victim not in replay.stderr:
                problems.append(f"a recording edited to {changed}: exit status {replay.returncode}, "
                                f"expected 2: {replay.stderr.strip()}")
            if os.listdir(victim):
                problems.append(f"a recording edited to {changed} wrote {os.listdir(victim)} there")


def main():
    kemt, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    check_signal(kemt, source, signal.SIGTERM, 143, "SIGTERM", problems)
    check_signal(kemt, source, signal.SIGINT, 130, "SIGINT", problems)
    for number in (signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGALRM):
        check_signal(kemt, source, number, 143, "SIGTERM", problems)
    check_broken_pipe(kemt, source, problems)
    check_timeouts(kemt, source, problems)
    check_results(kemt, source, problems)
    check_named_pipes(kemt, source, problems)
    check_hostile_recording(kemt, source, problems)
    check_hint(kemt, source, problems)
    check_file_from_outside(kemt, source, problems)
    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("PASS: signals, --timeout and results that cannot be written end kemt as they should, and an unbounded run says how to bound it")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

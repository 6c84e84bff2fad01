#!/usr/bin/env python3
"""Soaks the example desktop: runs it headless for an hour of machine time
under seeded random clicks, drags and keys, samples the process's resident
memory over wall time and reports whether it stays flat.

Usage: soak_desktop.py KEMT [--seconds S] [--seed N] [--interval SECONDS]

The events are those of the end-to-end case desktop_random ($randomEvents
in tests/e2e/run_e2e.py, with that case's areas and rates), for one run of
S seconds (3600) instead of six of ten minutes. The run must end at its
time (UNTIL), never on the fatal screen. Prints the resident set size at
the first sample, its peak and at the last sample, and calls it flat when
the last sample lies no more than 10 % or 8 MB, whichever is more, above
the sample that ends the first tenth, once start-up has settled.
"""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import run_e2e  # noqa: E402  (the seeded random events of the end-to-end cases)

CASE = ROOT / "tests" / "e2e" / "cases" / "desktop_random"
FLAT_SHARE = 0.10
FLAT_KILOBYTES = 8 * 1024


def resident_kilobytes(pid):
    """VmRSS of a running process in kB; None once it has gone."""
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def events_of(seconds, seed):
    expect = json.loads((CASE / "expect.json").read_text())
    settings = {**expect["$randomEvents"], "seed": seed, "seconds": seconds}
    return expect["$events"] + run_e2e.random_events(settings), settings["from"] + seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kemt", type=pathlib.Path)
    parser.add_argument("--seconds", type=float, default=3600, help="machine time of random input")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--interval", type=float, default=0.5, help="wall seconds between samples")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="kemt-soak-") as work:
        work = pathlib.Path(work)
        for entry in (ROOT / "examples").iterdir():
            shutil.copy(entry, work / entry.name)
        lines, until = events_of(arguments.seconds, arguments.seed)
        (work / "soak.events").write_text("".join(line + "\n" for line in lines))
        command = [str(arguments.kemt.resolve()), "--headless", "--until", str(until), "--dump", "dump.json",
                   "--events", "soak.events", "OS.OS"]
        started = time.monotonic()
        process = subprocess.Popen(command, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        samples = []
        # The first sample after an interval, once the program has started.
        while True:
            time.sleep(arguments.interval)
            if process.poll() is not None:
                break
            kilobytes = resident_kilobytes(process.pid)
            if kilobytes is not None:
                samples.append((time.monotonic() - started, kilobytes))
        stderr = process.stderr.read().decode("utf-8", "replace")
        wall = time.monotonic() - started
        dump = json.loads((work / "dump.json").read_text()) if (work / "dump.json").exists() else {}

    end = dump.get("end", "?")
    print(f"{arguments.seconds:g} s of machine time, seed {arguments.seed}: {wall:.1f} s of wall time, "
          f"exit status {process.returncode}, end {end}, {len(lines)} events")
    if not samples:
        print("no samples: the run ended before the first")
        return 1
    settled = samples[len(samples) // 10][1]
    first, last = samples[0][1], samples[-1][1]
    peak = max(kilobytes for _, kilobytes in samples)
    growth = last - settled
    flat = growth <= max(FLAT_SHARE * settled, FLAT_KILOBYTES)
    tenths = [samples[min(len(samples) - 1, len(samples) * tenth // 10)][1] for tenth in range(11)]
    print("resident memory at each tenth of the run (MB): " + " ".join(f"{kb / 1024:.1f}" for kb in tenths))
    print(f"resident memory over {len(samples)} samples: start {first / 1024:.1f} MB, "
          f"settled {settled / 1024:.1f} MB, peak {peak / 1024:.1f} MB, end {last / 1024:.1f} MB: "
          f"{'flat' if flat else 'GROWING'} ({growth / 1024:+.1f} MB after settling)")
    if process.returncode != 0 or end != "UNTIL":
        print(f"the run did not end at its time:\n{stderr}")
        return 1
    return 0 if flat else 1


if __name__ == "__main__":
    sys.exit(main())

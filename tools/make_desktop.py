#!/usr/bin/env python3
"""Writes the desktop's own programs: examples/OS.OS (the launcher),
CLOCK.OS, NOTES.OS and FILES.OS.

The programs are long lists of coordinates, labels and repeated patterns
(the repair wait, the check of a box's corners, the byte tricks that build
texts), so they are generated from the tables and helpers in tools/desktop/.
Edit those and run this; the files in examples/ are what the interpreter runs.

Usage: python3 tools/make_desktop.py [--check]
  --check  only compare with the files in examples/ and fail if they differ
Standard library only; the output is the same on every run.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import clock, files, launcher, notes  # noqa: E402

EXAMPLES = Path(__file__).resolve().parent.parent / "examples"
PROGRAMS = {"OS.OS": launcher, "CLOCK.OS": clock, "NOTES.OS": notes, "FILES.OS": files}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with examples/ instead of writing")
    arguments = parser.parse_args()
    status = 0
    for name, module in PROGRAMS.items():
        text = module.build().encode("latin-1")
        limit = getattr(module, "LIMIT_BYTES", None)
        if limit is not None and len(text) > limit:
            print(f"{name}: {len(text)} bytes, more than the {limit} a started program may have", file=sys.stderr)
            status = 1
        path = EXAMPLES / name
        if arguments.check:
            if not path.exists() or path.read_bytes() != text:
                print(f"{name} differs from what tools/make_desktop.py writes", file=sys.stderr)
                status = 1
        else:
            path.write_bytes(text)
            print(f"{path}: {len(text)} bytes")
    return status


if __name__ == "__main__":
    sys.exit(main())

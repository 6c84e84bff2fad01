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

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import clock, files, launcher, notes  # noqa: E402
from generated_files import write_or_check  # noqa: E402

PROGRAMS = {"OS.OS": launcher, "CLOCK.OS": clock, "NOTES.OS": notes, "FILES.OS": files}


def main():
    outputs = {name: module.build().encode("latin-1") for name, module in PROGRAMS.items()}
    status = 0
    for name, module in PROGRAMS.items():
        limit = getattr(module, "LIMIT_BYTES", None)
        if limit is not None and len(outputs[name]) > limit:
            print(f"{name}: {len(outputs[name])} bytes, more than the {limit} a started program may have",
                  file=sys.stderr)
            status = 1
    return write_or_check(__doc__.splitlines()[0], outputs, "tools/make_desktop.py") or status


if __name__ == "__main__":
    sys.exit(main())

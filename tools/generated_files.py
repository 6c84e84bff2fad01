"""What the tools that make files of examples/ share: writing them, or with
--check comparing them with what is there and failing when one differs."""

import argparse
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
EXAMPLES = REPO / "examples"


def write_or_check(description, outputs, script):
    """Writes each name's bytes of `outputs` into examples/, or with --check
    only compares; returns the exit status. `script` names the tool in the
    message that asks for a run."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true", help="compare with examples/ instead of writing")
    arguments = parser.parse_args()
    stale = []
    for name, data in outputs.items():
        path = EXAMPLES / name
        if arguments.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
            print(f"wrote {path.relative_to(REPO)} ({len(data)} bytes)")
    if stale:
        print("out of date: " + ", ".join(stale) + f" (run {script})", file=sys.stderr)
        return 1
    return 0

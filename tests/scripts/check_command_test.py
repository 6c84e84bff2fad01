#!/usr/bin/env python3
"""`kemt --check` from the command line: the report's form, the exit status,
and every program under examples/ passing without an error.

Usage: check_command_test.py KEMT SOURCE_DIR
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

REPORT_LINE = re.compile(r"^(?P<file>[^:]+):(?P<line>\d+): (?P<severity>error|warning): .+$")


def check(kemt, *files):
    result = subprocess.run([kemt, "--check", *map(str, files)], capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout.splitlines(), result.stderr


def main():
    kemt, source = sys.argv[1], Path(sys.argv[2])
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        good = folder / "GOOD.OS"
        good.write_bytes(b"LOOP\r\nGOTO\r\nloop\r\nREPAIR\r\nGOTO\r\nloop\r\n")
        warned = folder / "WARNED.OS"
        warned.write_bytes(b"SETCOL\r\nabc\r\nCLOSE\r\nREPAIR\r\nCLOSE\r\n")
        bad = folder / "BAD.OS"
        bad.write_bytes(b"GOTO\r\nnowhere\n")
        mistyped = folder / "MISTYPED.OS"
        mistyped.write_bytes(b"GOTTO\r\nPLAY\r\nCEGXC\r\nCLOSE\r\nREPAIR\r\nCLOSE\r\n")

        status, lines, _ = check(kemt, good)
        expect(status == 0 and lines == [], f"a clean program: status {status}, {lines}")

        status, lines, _ = check(kemt, warned)
        expect(status == 0 and lines == [f"{warned}:2: warning: 'abc' is no number (nor VAR1 to VAR4 or "
                                          "SETCOL): SETCOL reads it as 0"],
               f"warnings only: status {status}, {lines}")

        status, lines, _ = check(kemt, mistyped)
        expect(status == 1 and lines == [
            f"{mistyped}:1: warning: 'GOTTO' is no command, and no jump lands on it as a label: the line does "
            "nothing; did you mean GOTO?",
            f"{mistyped}:3: error: PLAY 'CEGXC': X is not a note, at character 4: a fatal error"],
            f"a mistyped keyword and a bad music string: status {status}, {lines}")

        status, lines, _ = check(kemt, bad, good)
        expect(status == 1, f"an error gives status 1, not {status}")
        expect(lines and all(REPORT_LINE.match(line) and line.startswith(f"{bad}:") for line in lines),
               f"every line in the FILE:LINE: form, of the bad file: {lines}")

        status, lines, errors = check(kemt, folder / "MISSING.OS", bad)
        expect(status == 2 and "MISSING.OS" in errors, f"an unreadable file: status {status}, {errors!r}")
        expect(any(line.startswith(f"{bad}:") for line in lines), "the files after an unreadable one are checked")

    programs = sorted(path for path in (source / "examples").rglob("*") if path.suffix.upper() == ".OS")
    expect(programs, "examples/ holds programs")
    status, lines, errors = check(kemt, *programs)
    errors_found = [line for line in lines if ": error: " in line]
    expect(status == 0 and not errors_found, f"examples: status {status}\n" + "\n".join(errors_found) + errors)

    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(programs)} example programs checked, {len(lines)} warnings")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

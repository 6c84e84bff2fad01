#!/usr/bin/env python3
"""Installs kemt into a scratch prefix with `cmake --install` and uses the
installation as a user would, from a folder of its own: the installed kemt
runs the installed example desktop headless along its tour, finds the font
beside itself for a program in a folder without one, and prints the
version; kemt-desktop (what the desktop entry runs) copies the desktop into
the user's data folder and starts it there; the man page formats without
warnings, names every option of `kemt --help` and the folders of the prefix
it went to; the desktop entry names the launcher and the installed icon.
The installed examples are the files the source tree tracks (when it is a
git work tree), and none is a file that using the desktop leaves behind.

usage: install_test.py CMAKE BUILD_DIR VERSION SOURCE_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

EXPECTED_FILES = [
    "bin/kemt",
    "bin/kemt-desktop",
    "share/kemt/fontstd.fnt",
    "share/kemt/examples/OS.OS",
    "share/kemt/examples/fontstd.fnt",
    "share/kemt/examples/desktop.events",
    "share/man/man1/kemt.1",
    "share/applications/kemt.desktop",
    "share/icons/hicolor/scalable/apps/kemt.svg",
    "share/doc/kemt/README.md",
    "share/doc/kemt/LANGUAGE.md",
]


# What the desktop's programs and the window's keys save beside the examples.
USER_FILE = re.compile(r"\.(SCO|TMP|TXT|JOB|REC)$|^SNAPSHOT\.BMP$|^kemt-(screenshot|recording)-", re.IGNORECASE)


def run(arguments, cwd, environment=None):
    return subprocess.run(arguments, cwd=cwd, env=environment, capture_output=True, text=True, timeout=60)


def dump_of(path):
    with open(path) as file:
        return json.load(file)


def main():
    cmake, build, version, source = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        installed = run([cmake, "--install", build, "--prefix", prefix], cwd=scratch)
        if installed.returncode != 0:
            print("FAIL: cmake --install: " + installed.stderr)
            return 1
        problems += [f"not installed: {name}" for name in EXPECTED_FILES
                     if not os.path.isfile(os.path.join(prefix, name))]
        kemt = os.path.join(prefix, "bin", "kemt")
        examples = os.path.join(prefix, "share", "kemt", "examples")
        problems += example_problems(sorted(os.listdir(examples)) if os.path.isdir(examples) else [], source)
        elsewhere = os.path.join(scratch, "elsewhere")
        os.mkdir(elsewhere)

        shown = run([kemt, "--version"], cwd=elsewhere)
        if shown.stdout.strip() != version:
            problems.append(f"--version printed {shown.stdout.strip()!r}, expected {version!r}")

        tour = run([kemt, "--headless", "--until", "30", "--dump", "desktop.json",
                    "--events", os.path.join(examples, "desktop.events"), os.path.join(examples, "OS.OS")],
                   cwd=elsewhere)
        if tour.returncode != 0 or dump_of(os.path.join(elsewhere, "desktop.json"))["end"] == "FATAL":
            problems.append(f"the installed desktop did not run from another folder: {tour.stderr.strip()}")

        own = os.path.join(scratch, "own")
        os.mkdir(own)
        with open(os.path.join(own, "first.os"), "w", newline="\r\n") as program:
            program.write("VARIS\nVAR1\n3\nEND\n")
        alone = run([kemt, "--headless", "--dump", "alone.json", "../own/first.os"], cwd=elsewhere)
        state = dump_of(os.path.join(elsewhere, "alone.json")) if alone.returncode == 0 else None
        if not state or state["end"] != "END" or state["slots"][1]["var"][0] != 3:
            problems.append(f"a program without a font beside it did not run: {alone.stderr.strip()}")

        data_home = os.path.join(scratch, "data")
        launched = run([os.path.join(prefix, "bin", "kemt-desktop"), "--headless", "--until", "5"], cwd=elsewhere,
                       environment=dict(os.environ, XDG_DATA_HOME=data_home))
        if launched.returncode != 0 or not os.path.isfile(os.path.join(data_home, "kemt", "desktop", "OS.OS")):
            problems.append(f"kemt-desktop did not start a copy of the desktop: {launched.stderr.strip()}")

        problems += man_page_problems(os.path.join(prefix, "share", "man", "man1", "kemt.1"),
                                      run([kemt, "--help"], cwd=elsewhere).stdout, prefix)
        problems += desktop_entry_problems(os.path.join(prefix, "share", "applications", "kemt.desktop"))
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("PASS: installed, and the installed kemt runs the examples and a program of its own from another folder")
    return 0


def example_problems(installed, source):
    """The installed examples hold no user's file and, in a git work tree, are its tracked examples."""
    problems = [f"a user's file was installed: examples/{name}" for name in installed if USER_FILE.search(name)]
    listed = subprocess.run(["git", "-C", source, "ls-files", "examples"], capture_output=True, text=True) \
        if shutil.which("git") else None
    if listed and listed.returncode == 0 and listed.stdout.strip():
        tracked = sorted(os.path.basename(line) for line in listed.stdout.split())
        if installed != tracked:
            problems.append(f"the installed examples {sorted(set(installed) ^ set(tracked))} differ from the tracked ones")
    return problems


def man_page_problems(page, help_text, prefix):
    if not os.path.isfile(page):
        return []  # reported with the files
    problems = []
    with open(page) as file:
        text = file.read()
    data = os.path.join(prefix, "share", "kemt")
    if f"{data}/examples/OS.OS" not in text or os.path.join(prefix, "share", "doc", "kemt") not in text \
            or "/usr/local" in text:
        problems.append(f"the man page does not name the folders under the prefix {prefix}")
    if shutil.which("groff"):
        checked = run(["groff", "-man", "-Tutf8", "-ww", "-z", page], cwd=os.path.dirname(page))
        if checked.returncode != 0 or checked.stderr.strip():
            problems.append(f"groff warns about the man page: {checked.stderr.strip()}")
    if shutil.which("man"):
        shown = run(["man", "-l", page], cwd=os.path.dirname(page),
                    environment=dict(os.environ, MANWIDTH="100", MANPAGER="cat", PAGER="cat"))
        text = re.sub("[\u2010\u2011\u2212]", "-", re.sub(".\b", "", shown.stdout))
        missing = [option for option in sorted(set(re.findall(r"--[a-z][a-z-]*", help_text)))
                   if option not in text]
        if shown.returncode != 0 or missing or "KEMT_OPTIONS" not in text:
            problems.append(f"the man page lacks {missing or 'KEMT_OPTIONS'} (man -l: {shown.returncode})")
    return problems


def desktop_entry_problems(entry):
    if not os.path.isfile(entry):
        return []
    with open(entry) as file:
        keys = dict(line.strip().split("=", 1) for line in file if "=" in line)
    problems = [f"desktop entry {key} is {keys.get(key)!r}, expected {value!r}"
                for key, value in (("Type", "Application"), ("Exec", "kemt-desktop"), ("Icon", "kemt"))
                if keys.get(key) != value]
    if shutil.which("desktop-file-validate"):
        checked = run(["desktop-file-validate", entry], cwd=os.path.dirname(entry))
        if checked.returncode != 0:
            problems.append(f"desktop-file-validate: {checked.stdout.strip()}")
    return problems


if __name__ == "__main__":
    sys.exit(main())

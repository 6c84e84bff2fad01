#!/usr/bin/env python3
"""scripts/check-layers on small trees written to a scratch folder.

  check_layers_test.py [PATH-TO-check-layers]
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent.parent.parent / "scripts" / "check-layers"


def check(files):
    """Writes the files (path -> text) to a fresh tree and runs the check on
    it: (exit status, everything it printed)."""
    with tempfile.TemporaryDirectory(prefix="kemt-layers-") as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), root],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout + done.stderr


def including(*targets, angled=()):
    return "".join(f'#include "{t}"\n' for t in targets) + "".join(f"#include <{t}>\n" for t in angled)


class LayerRules(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_layers_passes(self):
        status, output = check({
            "platform/pc.h": including("platform/clock.h", angled=["cstdint"]),
            "platform/clock.h": "",
            "platform/clock.cpp": including("platform/clock.h"),
            "lang/syntax/numbers.h": including("lang/syntax/keywords.h"),
            "lang/syntax/keywords.h": "",
            "kernel/base/machine.h": including("kernel/base/slots.h", "platform/pc.h", "lang/syntax/numbers.h"),
            "kernel/base/slots.h": "",
            "kernel/scheduler.cpp": including("kernel/base/machine.h", "platform/pc.h"),
            "host/window.cpp": including("host/window.h", "kernel/scheduler.h", angled=["SDL.h"]),
            "host/window.h": "",
            "kernel/scheduler.h": "",
            "gui/notes.txt": '#include "host/window.h"\n',  # not a source file
        })
        self.assertEqual((status, output.count("violation")), (0, 0), output)

    def test_each_rule_names_the_file_line_and_include(self):
        cases = [
            ("platform reaches the language",
             {"platform/pc.cpp": "// the PC\n" + including("lang/dispatch.h"), "lang/dispatch.h": ""},
             "platform/pc.cpp:2: includes 'lang/dispatch.h'"),
            ("platform includes a header next to it that is not its own",
             {"platform/pc.cpp": including("../gfx/font.h"), "gfx/font.h": ""},
             "platform/pc.cpp:1: includes 'gfx/font.h'"),
            ("SDL outside host",
             {"gfx/font.cpp": including(angled=["SDL2/SDL.h"])},
             "gfx/font.cpp:1: includes <SDL2/SDL.h>"),
            ("a host header outside host",
             {"gui/mouse.cpp": including("host/session.h"), "host/session.h": ""},
             "gui/mouse.cpp:1: includes 'host/session.h'"),
            ("the kernel's base reaches the scheduler",
             {"kernel/base/waits.cpp": including("kernel/base/waits.h", "kernel/scheduler.h"),
              "kernel/base/waits.h": "", "kernel/scheduler.h": ""},
             "kernel/base/waits.cpp:2: includes 'kernel/scheduler.h'"),
            ("the syntax reaches the rest of the language",
             {"lang/syntax/numbers.cpp": including("lang/operands.h"), "lang/operands.h": ""},
             "lang/syntax/numbers.cpp:1: includes 'lang/operands.h'"),
        ]
        for title, files, expected in cases:
            with self.subTest(title):
                status, output = check(files)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)
                self.assertIn("1 violations", output)

    def test_a_file_that_breaks_two_rules_is_reported_for_each(self):
        status, output = check({"platform/video.cpp": including("host/window.h", angled=["SDL.h"]),
                                "host/window.h": ""})
        self.assertEqual(status, 1, output)
        self.assertIn("3 violations", output)  # outside platform/, a host/ header, SDL


class ModuleCycles(unittest.TestCase):
    def test_two_modules_that_include_each_other_through_their_sources(self):
        status, output = check({
            "gui/mouse.h": "", "gui/mouse.cpp": including("gui/mouse.h", "gfx/draw.h"),
            "gfx/draw.h": "", "gfx/draw.cpp": including("gfx/draw.h", "gui/mouse.h"),
        })
        self.assertEqual(status, 1, output)
        self.assertIn("module cycle (2 modules): gfx/draw, gui/mouse", output)
        self.assertIn("gfx/draw -> gui/mouse  (gfx/draw.cpp:2)", output)
        self.assertIn("gui/mouse -> gfx/draw  (gui/mouse.cpp:2)", output)

    def test_only_the_modules_on_a_cycle_are_listed_and_each_cycle_once(self):
        status, output = check({
            # a -> b -> c -> a, with d hanging off the cycle and e depending on it
            "gui/a.h": including("gui/b.h"), "gui/b.h": including("gui/c.h"),
            "gui/c.h": "", "gui/c.cpp": including("gui/c.h", "gui/a.h", "gui/d.h"),
            "gui/d.h": "", "gui/e.cpp": including("gui/a.h"),
            # a second, separate cycle
            "lang/x.h": including("lang/y.h"), "lang/y.h": "", "lang/y.cpp": including("lang/x.h"),
        })
        self.assertEqual(status, 1, output)
        cycles = [line for line in output.splitlines() if line.startswith("module cycle")]
        self.assertEqual(cycles, ["module cycle (3 modules): gui/a, gui/b, gui/c",
                                  "module cycle (2 modules): lang/x, lang/y"], output)

    def test_a_source_including_its_own_header_or_a_chain_is_no_cycle(self):
        status, output = check({
            "gfx/a.h": "", "gfx/a.cpp": including("gfx/a.h", "gfx/b.h"),
            "gfx/b.h": including("gfx/c.h"), "gfx/b.cpp": including("gfx/b.h", "gfx/c.h"),
            "gfx/c.h": "", "gfx/c.cpp": including("gfx/c.h"),
            # the same stem in another folder is another module
            "gui/a.h": including("gfx/a.h"), "gui/a.cpp": including("gui/a.h"),
        })
        self.assertEqual(status, 0, output)

    def test_a_long_chain_that_closes_at_its_end(self):
        length = 1500  # deeper than Python's default recursion limit
        files = {f"lang/m{i}.h": including(f"lang/m{i + 1}.h") for i in range(length)}
        files[f"lang/m{length}.h"] = including("lang/m0.h")
        status, output = check(files)
        self.assertEqual(status, 1, output)
        self.assertIn(f"module cycle ({length + 1} modules)", output)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        SCRIPT = Path(sys.argv.pop(1)).resolve()
    unittest.main(verbosity=1)

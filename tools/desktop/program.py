"""A program text built line by line, and the pieces the desktop's programs share."""



class Program:
    """Collects the lines of a program: every part given to L becomes one line."""

    def __init__(self):
        self.out = []

    def L(self, *parts):  # noqa: N802, short for the many lines it is called for
        for part in parts:
            self.out.append(str(part))

    def text(self):
        """The lines so far, each ended by a line feed."""
        return "\n".join(self.out) + "\n"

    def repair_wait(self):
        """The repair section's start: waits for the desktop's repaint (cell 40 changes)."""
        L = self.L
        L("REPAIR", "+", "CALC", "VAR4", "+", 1, "FROMSTRRAM", 40, "VAR5",
          "IF>THEN", "VAR4", 300, "GOTO", "paint", "ENDIF",
          "IF=THEN", "VAR5", "VAR7", "-", "GOTO", "repair", "ENDIF",
          "PAINT", "VARISVAR", "VAR7", "VAR5", "VARIS", "VAR4", 0)

    def settle(self):
        """Waits until the mouse buttons are up (number cell 13 is 0)."""
        self.L("SETTLE", "FROMRAM", 13, "VAR4", "IF>THEN", "VAR4", 0, "GOTO", "settle", "ENDIF")

    def check_sunken(self, box, fail, pixel="VAR3", expected="VAR4"):
        """Jumps to fail unless the four corners of a sunken box still show its frame colours,
        that is unless a window in front covers one of them."""
        L = self.L
        x1, y1, x2, y2 = box
        L("FROMRAM", 1, expected, "MOUSEPOINT", x1, y1, pixel)
        self.differs(pixel, expected, fail)
        L("FROMRAM", 25, pixel, "IF=THEN", pixel, 1, "FROMRAM", 4, expected, "ENDIF")
        for (cx, cy) in [(x2, y1), (x1, y2), (x2, y2)]:
            L("MOUSEPOINT", cx, cy, pixel)
            self.differs(pixel, expected, fail)

    def differs(self, a, b, fail):
        """Jumps to fail when the two numbers differ."""
        self.L("IF>THEN", a, b, "GOTO", fail, "ENDIF", "IF>THEN", b, a, "GOTO", fail, "ENDIF")

    def button(self, box, caption):
        """A raised box with its caption in the middle."""
        x1, y1, x2, y2 = box
        self.L("DRWBOXSTD", *box, "FONT", caption, (x1 + x2 + 1) // 2 - 4 * len(caption), y1 + 4)

"""A program text built line by line, and the pieces the desktop's programs share."""



EDGE_STEP = 3  # the distance between the pixels read along an edge by check_sunken_edges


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

    def check_sunken_edges(self, box, fail, label, position, pixel, expected):
        """Jumps to fail unless the edges of a sunken box show their frame colours all along:
        dark at the top and left, lit at the bottom and right (dark in the flat style). A window
        in front that reaches into the box crosses an edge, and its frame or face differs from
        the edge somewhere, where the four corners alone may happen to match. The labels start
        with label; position, pixel and expected are number variables it uses up."""
        L = self.L
        x1, y1, x2, y2 = box

        def edge(name, first, last, point):
            # Every third pixel: the rows of a title strip alternate in colour, so a window in
            # front shows a colour other than the edge's among any three neighbours.
            L("VARIS", position, first, label + name, "MOUSEPOINT", *point, pixel)
            self.differs(pixel, expected, fail)
            L("CALC", position, "+", EDGE_STEP, "IF>THEN", last + 1, position, "GOTO", (label + name).lower(), "ENDIF")

        L("FROMRAM", 1, expected)
        edge("LEFT", y1, y2 - 1, (x1, position))
        edge("TOP", x1, x2 - 1, (position, y1))
        L("FROMRAM", 25, pixel, "IF=THEN", pixel, 1, "FROMRAM", 4, expected, "ENDIF")
        edge("RIGHT", y1, y2, (x2, position))
        edge("BOTTOM", x1, x2, (position, y2))

    def differs(self, a, b, fail):
        """Jumps to fail when the two numbers differ."""
        self.L("IF>THEN", a, b, "GOTO", fail, "ENDIF", "IF>THEN", b, a, "GOTO", fail, "ENDIF")

    def button(self, box, caption):
        """A raised box with its caption in the middle."""
        x1, y1, x2, y2 = box
        self.L("DRWBOXSTD", *box, "FONT", caption, (x1 + x2 + 1) // 2 - 4 * len(caption), y1 + 4)

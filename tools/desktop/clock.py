"""CLOCK.OS: the time, the date and a calendar of the current month."""

from desktop.program import Program


def build():
    """The program's text, one line per command or operand."""
    p = Program()
    L = p.L

    PANEL = (12, 36, 187, 71)
    CAL = (12, 96, 187, 219)
    MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
              "September", "October", "November", "December"]
    SAKAMOTO = [0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4]
    # Probe pixels (column, row) of a digit glyph in fontstd.fnt that tell the ten digits apart,
    # and the digit each pattern of ink (1, 2, 4, 8) means.
    PROBES = [(0, 2), (0, 7), (0, 10), (6, 5)]
    CODES = {10: 0, 0: 1, 4: 2, 12: 3, 2: 4, 5: 5, 6: 6, 9: 7, 14: 8, 8: 9}
    OCR_X, OCR_Y = 16, 100
    DAY_TOP = 117

    def if_(*a): L("IF=THEN", *a)
    def gt(*a): L("IF>THEN", *a)

    L("WIN", 400, 30, 599, 259, "NEWWIN", "FROMSTRRAM", 40, "VAR7", "DOREPAIR")
    L("WAIT", "GOTO", "wait")
    # --- the time panel, once a second
    L("TICK", "GETTIME")
    if_("VAR5", "VAR6", "GOTO", "tick", "ENDIF")
    L("VARISVAR", "VAR6", "VAR5", "SECONDS")
    # The seconds run backwards only at midnight: a new day, a new calendar.
    gt("VAR3", "VAR1", "DOREPAIR", "GOTO", "wait", "ENDIF")
    L("VARIS", "VAR3", 0, "CALC", "VAR3", "+", "VAR1")
    # Draw only while no window in front covers any of the panel.
    L("+")
    p.check_sunken_edges(PANEL, "covered", "PANEL", "VAR1", "VAR4", "VAR2")
    L("DRWBOXINV", *PANEL, "FONT", "VAR6", 68, 38, "GETDATE", "FONT", "VAR5", 60, 54, "-", "GOTO", "tick")
    L("COVERED", "-", "GOTO", "tick")

    # --- repair
    L("REPAIR", "+", "CALC", "VAR4", "+", 1, "FROMSTRRAM", 40, "VAR5")
    gt("VAR4", 300, "GOTO", "paint", "ENDIF")
    if_("VAR5", "VAR7", "-", "GOTO", "repair", "ENDIF")
    L("PAINT", "VARISVAR", "VAR7", "VAR5", "VARIS", "VAR4", 0)
    # Read the date's digits back from the screen: GETDATE gives only a text, and the
    # language has no way to take a text apart. The date is drawn in the flat style (ink
    # one pixel right and down in colour 0) and a few pixels of each digit tell which it is.
    L("GETDATE", "WINSTYLE", 2, "LINEBF", OCR_X - 4, OCR_Y - 2, OCR_X + 84, OCR_Y + 18, 7,
      "FONT", "VAR5", OCR_X, OCR_Y)
    L("TORAM", 63, 1, "TORAM", 64, 0, "VARIS", "VAR1", 0)
    L("DIGIT", "VARIS", "VAR3", 0)
    for bit, (c, r) in enumerate(PROBES):
        L("VARISVAR", "VAR2", "VAR1", "CALC", "VAR2", "*", 8, "CALC", "VAR2", "+", OCR_X + c + 1,
          "MOUSEPOINT", "VAR2", OCR_Y + r + 1, "VAR4")
        if_("VAR4", 0, "CALC", "VAR3", "+", 1 << bit, "ENDIF")
    L("VARIS", "VAR4", -1)
    for code, digit in CODES.items():
        if_("VAR3", code, "VARIS", "VAR4", digit, "ENDIF")
    gt(0, "VAR4", "TORAM", 63, 0, "VARIS", "VAR4", 0, "ENDIF")
    L("FROMRAM", 64, "VAR2", "CALC", "VAR2", "*", 10, "CALC", "VAR2", "+", "VAR4", "TORAM", 64, "VAR2",
      "CALC", "VAR1", "+", 1)
    if_("VAR1", 2, "TORAM", 60, "VAR2", "TORAM", 64, 0, "CALC", "VAR1", "+", 1, "ENDIF")
    if_("VAR1", 5, "TORAM", 61, "VAR2", "TORAM", 64, 0, "CALC", "VAR1", "+", 1, "ENDIF")
    gt(10, "VAR1", "GOTO", "digit", "ENDIF")
    L("TORAM", 62, "VAR2")
    # Back to the desktop's style (2 without a desktop, as the machine starts).
    L("FROMRAM", 25, "VAR4"); if_("VAR4", 0, "VARIS", "VAR4", 2, "ENDIF"); L("WINSTYLE", "VAR4")
    L("REWIN", "FONT", "Clock", 16, 16, "DRWBOXINV", *PANEL, "DRWBOXINV", *CAL)
    for col, name in enumerate(["Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"]):
        L("FONT", name, 20 + 24 * col, CAL[1] + 3)
    # A month and a day out of range: the digits were not read (another font); no calendar.
    L("FROMRAM", 60, "VAR1", "FROMRAM", 61, "VAR2")
    gt("VAR1", 12, "TORAM", 63, 0, "ENDIF"); gt(1, "VAR1", "TORAM", 63, 0, "ENDIF")
    gt("VAR2", 31, "TORAM", 63, 0, "ENDIF"); gt(1, "VAR2", "TORAM", 63, 0, "ENDIF")
    L("FROMRAM", 63, "VAR4"); if_("VAR4", 0, "GOTO", "shown", "ENDIF")
    L("FROMRAM", 62, "VAR2")
    for month, name in enumerate(MONTHS, start=1):
        total = len(name) + 5
        x = 100 - total * 4
        if_("VAR1", month, "VARIS", "VAR3", SAKAMOTO[month - 1], "VARIS", "VAR5", name,
            "VARIS", "VAR4", x, "TORAM", 69, x + 8 * len(name), "ENDIF")
    L("FONT", "VAR5", "VAR4", 77, "FROMRAM", 69, "VAR4", "FONT", "VAR2", "VAR4", 77)
    # The weekday of the 1st (0 Sunday): y + y/4 - y/100 + y/400 + t(m) + 1, y counted from
    # March, every quotient rounded down; then the column with Monday first.
    gt(3, "VAR1", "CALC", "VAR2", "-", 1, "ENDIF")
    for divisor, sign in [(4, "+"), (100, "-"), (400, "+")]:
        L("VARISVAR", "VAR4", "VAR2", "CALC", "VAR4", "-", (divisor - 1) / 2, "CALC", "VAR4", "/", divisor,
          "MAKEINT", "VAR4", "VAR4", "CALC", "VAR3", sign, "VAR4")
    L("CALC", "VAR3", "+", "VAR2", "CALC", "VAR3", "+", 7)
    L("VARISVAR", "VAR4", "VAR3", "CALC", "VAR4", "-", 3, "CALC", "VAR4", "/", 7, "MAKEINT", "VAR4", "VAR4",
      "CALC", "VAR4", "*", -7, "CALC", "VAR3", "+", "VAR4", "TORAM", 65, "VAR3")
    # The days of the month: 28 + leap day, 30 or 31.
    L("VARIS", "VAR4", 31)
    for month in (4, 6, 9, 11):
        if_("VAR1", month, "VARIS", "VAR4", 30, "ENDIF")
    if_("VAR1", 2, "VARIS", "VAR4", 28, "ENDIF")
    # A leap year: divisible by 4, less those by 100, plus those by 400 (a quotient that
    # equals itself rounded).
    L("TORAM", 66, "VAR4", "VARIS", "VAR3", 0)
    for divisor, sign in [(4, "+"), (100, "-"), (400, "+")]:
        L("FROMRAM", 62, "VAR2", "CALC", "VAR2", "/", divisor, "MAKEINT", "VAR2", "VAR4")
        if_("VAR2", "VAR4", "CALC", "VAR3", sign, 1, "ENDIF")
    L("FROMRAM", 66, "VAR4")
    if_("VAR1", 2, "CALC", "VAR4", "+", "VAR3", "ENDIF")
    L("TORAM", 66, "VAR4")
    # One number per day, right-aligned in its column; today is remembered in cells 70 and 71.
    L("VARIS", "VAR1", 1)
    L("DAY", "FROMRAM", 65, "VAR3", "CALC", "VAR3", "+", "VAR1", "CALC", "VAR3", "-", 1)
    L("VARISVAR", "VAR4", "VAR3", "CALC", "VAR4", "-", 3, "CALC", "VAR4", "/", 7, "MAKEINT", "VAR4", "VAR4")
    L("VARISVAR", "VAR2", "VAR4", "CALC", "VAR2", "*", -7, "CALC", "VAR3", "+", "VAR2")
    L("CALC", "VAR4", "*", 16, "CALC", "VAR4", "+", DAY_TOP, "CALC", "VAR3", "*", 24, "CALC", "VAR3", "+", 20)
    L("FROMRAM", 61, "VAR2")
    if_("VAR1", "VAR2", "TORAM", 70, "VAR3", "TORAM", 71, "VAR4", "ENDIF")
    L("CALC", "VAR3", "-", 8)
    gt(10, "VAR1", "CALC", "VAR3", "+", 8, "ENDIF")
    L("FONT", "VAR1", "VAR3", "VAR4", "CALC", "VAR1", "+", 1, "FROMRAM", 66, "VAR2")
    gt("VAR2", "VAR1", "GOTO", "day", "ENDIF")
    if_("VAR2", "VAR1", "GOTO", "day", "ENDIF")
    # Today in a raised box.
    L("FROMRAM", 70, "VAR1", "FROMRAM", 71, "VAR2", "VARISVAR", "VAR3", "VAR1", "VARISVAR", "VAR4", "VAR2",
      "CALC", "VAR1", "-", 4, "CALC", "VAR2", "-", 1, "CALC", "VAR3", "+", 18, "CALC", "VAR4", "+", 16,
      "DRWBOXSTD", "VAR1", "VAR2", "VAR3", "VAR4")
    L("FROMRAM", 61, "VAR1", "FROMRAM", 70, "VAR3", "CALC", "VAR3", "-", 8)
    gt(10, "VAR1", "CALC", "VAR3", "+", 8, "ENDIF")
    L("FROMRAM", 71, "VAR4", "FONT", "VAR1", "VAR3", "VAR4")
    L("SHOWN", "SECONDS", "VARIS", "VAR3", 0, "CALC", "VAR3", "+", "VAR1", "VARIS", "VAR4", 0,
      "DRWBOXINV", *PANEL, "GETTIME", "VARISVAR", "VAR6", "VAR5", "FONT", "VAR6", 68, 38,
      "GETDATE", "FONT", "VAR5", 60, 54, "-", "GOTO", "tick")

    return p.text()

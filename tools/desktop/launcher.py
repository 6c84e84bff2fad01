"""OS.OS, the first program: the desktop, its task bar with a button per program and the time."""


def build():
    """The program's text, one line per command or operand."""
    out = []

    def L(*parts):
        for part in parts:
            out.append(str(part))

    PROGRAMS = [  # label, file, caption
        ("clock", "\\CLOCK.OS", "Clock"), ("colours", "\\MIXER.OS", "Colours"),
        ("notes", "\\NOTES.OS", "Notes"), ("files", "\\FILES.OS", "Files"),
        ("pictures", "\\VIEWER.OS", "Pictures"),
        ("snapshot", "\\SNAPSHOT.OS", "Snapshot"), ("music", "\\MUSIC.OS", "Music"),
        ("paint", "\\PAINT.OS", "Paint"), ("monitor", "\\MONITOR.OS", "Monitor"),
        ("game", "\\GAME.OS", "Game"),
    ]
    BAR_Y = 424
    COLS = [6, 112, 218, 324, 430]
    ROWS = [430, 454]
    BW, BH = 102, 22

    def button(i):
        x = COLS[i % 5]; y = ROWS[i // 5]
        return x, y, x + BW - 1, y + BH - 1

    # Pictograms: parts relative to the icon's top-left (16 x 14), as (kind, coords..., colour).
    def box(x1, y1, x2, y2, c): return ("LINEBF", x1, y1, x2, y2, c)
    def line(x1, y1, x2, y2, c): return ("LINE", x1, y1, x2, y2, c)
    def pset(x, y, c): return ("PSET", x, y, c)
    ICONS = {
        "clock": [box(1, 0, 14, 13, 0), box(2, 1, 13, 12, 15), line(7, 6, 7, 2, 0), line(7, 6, 11, 6, 4),
                  pset(7, 1, 8), pset(7, 12, 8), pset(2, 6, 8), pset(13, 6, 8)],
        "colours": [box(0, 1, 15, 12, 0), box(1, 2, 4, 11, 12), box(6, 2, 9, 11, 10), box(11, 2, 14, 11, 9)],
        "notes": [box(2, 0, 13, 13, 0), box(3, 1, 12, 12, 15), line(5, 3, 10, 3, 8), line(5, 6, 10, 6, 8),
                  line(5, 9, 9, 9, 8)],
        "files": [box(0, 2, 6, 4, 0), box(0, 4, 15, 13, 0), box(1, 3, 5, 4, 14), box(1, 5, 14, 12, 14),
                  line(1, 5, 14, 5, 6)],
        "pictures": [box(0, 0, 15, 13, 0), box(1, 1, 14, 8, 11), box(1, 9, 14, 12, 2), box(10, 2, 12, 4, 14),
                     line(3, 8, 6, 5, 2), line(6, 5, 9, 8, 2)],
        "snapshot": [box(0, 3, 15, 13, 0), box(1, 4, 14, 12, 8), box(4, 1, 9, 3, 0), box(5, 6, 10, 11, 0),
                     box(6, 7, 9, 10, 9), pset(12, 5, 15)],
        "music": [line(6, 1, 6, 10, 0), line(7, 1, 12, 3, 0), line(12, 3, 12, 9, 0), box(3, 9, 6, 12, 0),
                  box(9, 8, 12, 11, 0)],
        "paint": [line(3, 12, 11, 4, 6), line(4, 12, 12, 4, 6), box(11, 1, 14, 4, 12), box(0, 11, 3, 13, 9)],
        "monitor": [box(0, 13, 15, 13, 0), box(1, 7, 4, 12, 10), box(6, 3, 9, 12, 14), box(11, 9, 14, 12, 12)],
        "game": [box(1, 0, 14, 13, 0), box(2, 1, 13, 12, 15), box(4, 3, 5, 4, 0), box(10, 3, 11, 4, 0),
                 box(7, 6, 8, 7, 0), box(4, 9, 5, 10, 0), box(10, 9, 11, 10, 0)],
    }

    def draw_button(i, pressed=False):
        label, _, caption = PROGRAMS[i]
        x1, y1, x2, y2 = button(i)
        L("DRWBOXINV" if pressed else "DRWBOXSTD", x1, y1, x2, y2)
        px, py = x1 + 7, y1 + 4
        for part in ICONS[label]:
            kind, *rest = part
            coords, colour = rest[:-1], rest[-1]
            absolute = [c + (px if k % 2 == 0 else py) for k, c in enumerate(coords)]
            L(kind, *absolute, colour)
        L("FONT", caption, x1 + 30, y1 + 3)

    REPAINT_MARKS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"  # text cell 40 after each repaint, in turn
    TIME_BOX = (549, 430, 629, 451)
    TIME_X, TIME_Y = 569, 433

    def draw_time():
        # VAR2 holds hours * 60 + minutes; VAR1 and VAR4 are used up.
        L("VARISVAR", "VAR1", "VAR2", "CALC", "VAR1", "-", "29.5", "CALC", "VAR1", "/", "60",
          "MAKEINT", "VAR1", "VAR1")
        L("VARISVAR", "VAR4", "VAR1", "CALC", "VAR4", "*", "-60", "CALC", "VAR4", "+", "VAR2")
        L("DRWBOXINV", *TIME_BOX)
        x, y = TIME_X, TIME_Y
        L("IF>THEN", "10", "VAR1", "FONT", "0", x, y, "FONT", "VAR1", x, y, "ENDIF")
        L("IF>THEN", "VAR1", "9", "FONT", "VAR1", x - 8, y, "ENDIF")
        L("FONT", ":", x + 16, y)
        L("IF>THEN", "10", "VAR4", "FONT", "0", x + 24, y, "FONT", "VAR4", x + 24, y, "ENDIF")
        L("IF>THEN", "VAR4", "9", "FONT", "VAR4", x + 16, y, "ENDIF")

    def minute_of_day():
        # VAR2 := hours * 60 + minutes of the clock, from SECONDS; VAR1 and VAR4 are used up.
        L("SECONDS", "VARIS", "VAR2", "0", "CALC", "VAR2", "+", "VAR1",
          "CALC", "VAR2", "-", "1799.99", "CALC", "VAR2", "/", "3600", "MAKEINT", "VAR2", "VAR2",
          "VARIS", "VAR4", "0", "CALC", "VAR4", "-", "VAR2", "CALC", "VAR4", "*", "3600",
          "CALC", "VAR4", "+", "VAR1", "CALC", "VAR4", "-", "29.99", "CALC", "VAR4", "/", "60",
          "MAKEINT", "VAR4", "VAR4", "CALC", "VAR2", "*", "60", "CALC", "VAR2", "+", "VAR4")

    # --- start
    L("INITSCREEN", 15, "WINSTYLE", 1, "TORAM", 20, 3, "TORAM", 25, 1, "VARIS", "VAR5", "", "TOSTRRAM", 41, "")
    L("WIN", 0, 0, 639, 479, "MOVE=0", "SHOWMOUSE", "DOREPAIR")
    L("WAIT", "GOTO", "wait")
    L("SETTLE", "FROMRAM", 13, "VAR4", "IF>THEN", "VAR4", 0, "GOTO", "settle", "ENDIF")
    L("MAIN")
    for i, (label, _, _) in enumerate(PROGRAMS):
        L("CRSFIELD", *button(i), label)
    minute_of_day()
    L("IF=THEN", "VAR2", "VAR3", "GOTO", "main", "ENDIF")
    # The minute changed: draw the time only while no window in front covers any of its box.
    # Every pixel of the box's edges is read: a window in front that reaches into the box
    # crosses an edge, and its frame or face shows there in colours other than the edge's
    # somewhere, where a corner alone may happen to match. VAR2 waits in cell 80 meanwhile.
    bx1, by1, bx2, by2 = TIME_BOX

    def check_edge(label, first, last, pixel):
        """Jumps to covered unless the pixels pixel(VAR1) for VAR1 from first to last show VAR4."""
        L("VARIS", "VAR1", first, label, "MOUSEPOINT", *pixel, "VAR2",
          "IF>THEN", "VAR2", "VAR4", "GOTO", "covered", "ENDIF", "IF>THEN", "VAR4", "VAR2", "GOTO", "covered", "ENDIF",
          "CALC", "VAR1", "+", 1, "IF>THEN", last + 1, "VAR1", "GOTO", label.lower(), "ENDIF")

    # The sunken box: dark top and left edges, lit bottom and right ones (dark in the flat style).
    L("+", "TORAM", 80, "VAR2", "FROMRAM", 1, "VAR4")
    check_edge("TIMELEFT", by1, by2 - 1, (bx1, "VAR1"))
    check_edge("TIMETOP", bx1, bx2 - 1, ("VAR1", by1))
    L("FROMRAM", 25, "VAR1", "IF=THEN", "VAR1", 1, "FROMRAM", 4, "VAR4", "ENDIF")
    check_edge("TIMERIGHT", by1, by2, (bx2, "VAR1"))
    check_edge("TIMEBOTTOM", bx1, bx2, ("VAR1", by2))
    L("FROMRAM", 80, "VAR2", "VARISVAR", "VAR3", "VAR2")
    draw_time()
    L("-", "GOTO", "main")
    L("COVERED", "-", "GOTO", "main")
    for i, (label, name, _) in enumerate(PROGRAMS):
        L(label.upper(), "VARIS", "VAR5", name, "GOTO", "launch")
    # A program is started only when its file is there (the listing is read whole, in one block).
    L("LAUNCH", "+", "SEARCHTYP", "VAR5", "VAR6", "VARISVAR", "VAR7", "VAR6")
    L("LISTING", "IF=THEN", "VAR7", "", "GOTO", "listed", "ENDIF", "GETNEXT", "VAR7", "GOTO", "listing")
    # Started from the bar, a program is handed no file: text cell 41 is emptied (VAR7 is empty here).
    L("LISTED", "-", "IF=THEN", "VAR6", "", "GOTO", "up", "ENDIF", "TOSTRRAM", 41, "VAR7", "KEXEXEC", "VAR5")
    L("UP", "FROMRAM", 13, "VAR4", "IF>THEN", "VAR4", 0, "GOTO", "up", "ENDIF", "GOTO", "main")
    # --- repair: the whole screen in the colours and the style of the cells
    L("REPAIR", "+", "FROMRAM", 20, "VAR1", "LINEBF", 0, 0, 639, BAR_Y - 1, "VAR1")
    L("FONT", "KEMT desktop", 8, 8)
    L("DRWBOXSTD", 0, BAR_Y, 639, 479)
    for i in range(len(PROGRAMS)):
        draw_button(i)
    minute_of_day()
    L("VARISVAR", "VAR3", "VAR2")
    draw_time()
    L("FONT", "Esc: tasks", 549, 457)
    # Text cell 40 steps through the letters, one a repaint: a program whose repair missed one
    # repaint (a second repair came first) still sees the next one as a change, which a cell
    # that only went between two letters would hide.
    L("FROMSTRRAM", 40, "VAR5")
    for letter, following in zip(REPAINT_MARKS, REPAINT_MARKS[1:]):
        L("IF=THEN", "VAR5", letter, "TOSTRRAM", 40, following, "GOTO", "painted", "ENDIF")
    L("TOSTRRAM", 40, REPAINT_MARKS[0], "PAINTED", "SHOWMOUSE", "-", "GOTO", "settle")

    return "\n".join(out) + "\n"

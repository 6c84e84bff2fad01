"""NOTES.OS: the text viewer and notepad."""

from desktop.program import Program


LIMIT_BYTES = 7000  # a program started with "KEXEXEC" may hold at most 7000 bytes


def build():
    """The program's text, one line per command or operand."""
    p = Program()
    L = p.L

    FIELD = (52, 32, 307, 53)
    AREA = (12, 60, 307, 263)
    ROWS, ROW_TOP, FIRST_CELL, MAX_LINES = 12, 64, 100, 100
    BUTTONS = [("load", "Load"), ("save", "Save"), ("new", "New"), ("prev", "Prev"), ("next", "Next")]
    def button_box(i): return (12 + 60 * i, 272, 67 + 60 * i, 295)
    SCRATCH_Y = 300          # a window row for the byte tricks, painted over afterwards
    PAD = " " * 40           # makes the scratch file long enough for BITMAP's row
    JOB_HEAD = ["LOCATE", "1", "1", "1", "SHELL", "COPY \\NOTES$.TMP "]
    JOB_TAIL = ["SHELL", "DEL \\NOTES$.*", "CLOSE", "REPAIR", "GOTO", "+"]
    HEAD = 3 + sum(len(x) + 2 for x in JOB_HEAD) - 2      # where the CR after "COPY ... " lies
    TAIL = sum(len(x) + 2 for x in JOB_TAIL)
    WIDE = HEAD + 2 + 30 + 2 + TAIL     # the save job's bytes on the scratch row, at most
    assert WIDE <= HEAD + 2 + 1 + 2 + TAIL + 42

    def gt(*a): L("IF>THEN", *a)
    def eq(*a): L("IF=THEN", *a)

    def cut(last_column):
        """VAR5 := its first characters, as many as fit up to window column last_column.
        The text goes to a file, the file's bytes onto a row of pixels, the row's first
        pixels into a second file, which reads back as the shortened line."""
        L("FILEOUT", "\\NOTES$.C1", "VAR5", "FROMSTRRAM", 86, "VAR5", "FILEAPP", "\\NOTES$.C1", "VAR5",
          "BITMAP", 0, 12, SCRATCH_Y, 40, 1, "\\NOTES$.C1",
          "SAVEBITMAP", "\\NOTES$.C1", 0, 12, SCRATCH_Y, last_column, SCRATCH_Y, "\\NOTES$.C2",
          "FILEINP", "\\NOTES$.C2", 1, "VAR5")

    # --- start: the file handed over in text cell 41 is loaded at the first repair
    L("WIN", 312, 50, 631, 379, "NEWWIN", "FROMSTRRAM", 41, "VAR6", "VARIS", "VAR5", "", "TOSTRRAM", 41, "",
      "VARIS", "VAR1", 0, "VARIS", "VAR3", 2, "TOSTRRAM", 86, PAD)
    eq("VAR6", "", "GOTO", "begin", "ENDIF")
    L("VARIS", "VAR3", 1)
    L("BEGIN", "FROMSTRRAM", 40, "VAR7", "DOREPAIR", "WAIT", "GOTO", "wait")
    p.settle()
    L("LOOP", "CRSFIELD", *FIELD, "name", "CRSFIELD", 14, ROW_TOP, 305, ROW_TOP + 16 * ROWS - 1, "row")
    for i, (label, _) in enumerate(BUTTONS):
        L("CRSFIELD", *button_box(i), label)
    L("GOTO", "loop")

    # --- the name field: typed over, only while no window in front covers it, which the
    # scan of a row's band below finds out for the field's inside as well (rows 34 and 50,
    # which its text leaves blank, from x 54 on)
    L("NAME", "+", "TORAM", 80, "VAR1", "TORAM", 81, "VAR2", "TORAM", 84, FIELD[0] + 2, "VARIS", "VAR2", FIELD[1] + 2,
      "GOTO", "scanfrom")
    L("NAMEBOX", "FROMRAM", 80, "VAR1", "FROMRAM", 81, "VAR2", "-",
      "FROMRAM", 2, "VAR4", "LINEBF", 54, 34, 305, 51, "VAR4", "INPUT", 58, 34, "VAR4", "VARIS", "VAR3", 0)
    eq("VAR5", "", "GOTO", "repaint", "ENDIF")
    L("VARISVAR", "VAR6", "VAR5", "VARIS", "VAR3", 2, "REPAINT", "DOREPAIR", "GOTO", "wait")

    # --- a row of the page: its line is typed anew; Enter alone keeps it
    L("ROW", "+", "TORAM", 80, "VAR1", "TORAM", 81, "VAR2", "GETCURSER",
      "CALC", "VAR2", "-", ROW_TOP + 7.5, "CALC", "VAR2", "/", 16, "MAKEINT", "VAR2", "VAR2",
      "VARISVAR", "VAR3", "VAR2", "FROMRAM", 80, "VAR1", "CALC", "VAR3", "+", "VAR1")
    gt("VAR3", MAX_LINES - 1, "GOTO", "back", "ENDIF")
    L("TORAM", 82, "VAR3", "CALC", "VAR2", "*", 16, "CALC", "VAR2", "+", ROW_TOP, "TORAM", 84, 14)
    # The row's band is edited only while its top row and the row below it show the face
    # colour (or white, where the top of a $, ^ or ` reaches them in the 3-D style) and end
    # at the area's right edge: a window in front that reaches into the band crosses them
    # with an edge, or covers that edge, which is lit (dark in the flat style).
    L("SCANFROM", "TORAM", 83, "VAR2")
    L("SCANROW", "FROMRAM", 2, "VAR4", "FROMRAM", 84, "VAR1")
    L("SCAN", "MOUSEPOINT", "VAR1", "VAR2", "VAR3")
    eq("VAR3", 15, "VARISVAR", "VAR3", "VAR4", "ENDIF")
    p.differs("VAR3", "VAR4", "back")
    L("CALC", "VAR1", "+", 1)
    gt(306, "VAR1", "GOTO", "scan", "ENDIF")
    L("MOUSEPOINT", AREA[2], "VAR2", "VAR3", "FROMRAM", 1, "VAR4", "FROMRAM", 25, "VAR1")
    eq("VAR1", 1, "FROMRAM", 4, "VAR4", "ENDIF")
    p.differs("VAR3", "VAR4", "back")
    L("FROMRAM", 83, "VAR3")
    eq("VAR2", "VAR3", "CALC", "VAR2", "+", 16, "GOTO", "scanrow", "ENDIF")
    L("FROMRAM", 84, "VAR1")
    gt("VAR1", 14, "GOTO", "namebox", "ENDIF")
    L("VARISVAR", "VAR2", "VAR3", "CALC", "VAR3", "+", 15,
      "FROMRAM", 2, "VAR4", "LINEBF", 14, "VAR2", 305, "VAR3", "VAR4", "VARISVAR", "VAR3", "VAR2",
      "FROMRAM", 80, "VAR1", "FROMRAM", 81, "VAR2", "-", "INPUT", 18, "VAR3", "VAR4")
    eq("VAR5", "", "VARIS", "VAR3", 0, "GOTO", "repaint", "ENDIF")
    L("FROMRAM", 82, "VAR3", "CALC", "VAR3", "+", FIRST_CELL, "TOSTRRAM", "VAR3", "VAR5",
      "VARIS", "VAR3", 2, "GOTO", "repaint")
    L("BACK", "FROMRAM", 80, "VAR1", "FROMRAM", 81, "VAR2", "VARIS", "VAR3", 0, "-", "GOTO", "settle")

    # --- the buttons; the work that draws happens in the repair, behind the windows in front
    L("LOAD", "VARIS", "VAR3", 1, "GOTO", "repaint")
    L("SAVE", "VARIS", "VAR3", 3, "GOTO", "repaint")
    L("NEW", "+", "VARIS", "VAR5", "", "VARIS", "VAR4", FIRST_CELL, "BLANK", "TOSTRRAM", "VAR4", "", "CALC", "VAR4", "+", 1)
    gt(FIRST_CELL + MAX_LINES, "VAR4", "GOTO", "blank", "ENDIF")
    L("VARIS", "VAR6", "", "VARIS", "VAR1", 0, "VARIS", "VAR2", 0, "VARIS", "VAR3", 0, "VARIS", "VAR4", 0, "-",
      "GOTO", "repaint")
    L("PREV", "VARIS", "VAR3", 0, "CALC", "VAR1", "-", ROWS)
    gt(0, "VAR1", "VARIS", "VAR1", 0, "ENDIF")
    L("GOTO", "repaint")
    L("NEXT", "VARIS", "VAR3", 0, "VARISVAR", "VAR4", "VAR1", "CALC", "VAR4", "+", ROWS)
    gt("VAR4", "VAR2", "GOTO", "repaint", "ENDIF")
    gt("VAR4", MAX_LINES - 1, "GOTO", "repaint", "ENDIF")
    L("VARISVAR", "VAR1", "VAR4", "GOTO", "repaint")

    # --- repair
    p.repair_wait()
    # The byte tricks need the scratch row on the screen.
    L("MOUSEPOINT", 12, SCRATCH_Y, "VAR4"); gt(0, "VAR4", "GOTO", "offscreen", "ENDIF")
    L("MOUSEPOINT", 12 + WIDE, SCRATCH_Y, "VAR4"); gt(0, "VAR4", "GOTO", "offscreen", "ENDIF")
    eq("VAR3", 1, "GOTO", "read", "ENDIF")
    eq("VAR3", 2, "GOTO", "fit", "ENDIF")
    eq("VAR3", 3, "GOTO", "write", "ENDIF")
    L("GOTO", "show")
    L("OFFSCREEN")
    gt(4, "VAR3", "VARIS", "VAR3", 13, "ENDIF")
    L("GOTO", "show")

    # Load: the name must be a file of the current directory (the listing is read whole).
    L("READ", "VARIS", "VAR3", 11, "SEARCHTYP", "VAR6", "VAR5")
    eq("VAR5", "", "GOTO", "show", "ENDIF")
    L("VARISVAR", "VAR6", "VAR5")
    L("RLIST", "GETNEXT", "VAR5")
    L("IF=THEN", "VAR5", "", "GOTO", "rfound", "ENDIF", "GOTO", "rlist")
    L("RFOUND", "SEARCHTYP", "VAR6", "VAR5")
    L("RLIST2", "IF=THEN", "VAR5", "", "GOTO", "rcheck", "ENDIF", "VARIS", "VAR3", 0, "GETNEXT", "VAR5",
      "GOTO", "rlist2")
    L("RCHECK")
    eq("VAR3", 11, "GOTO", "show", "ENDIF")
    L("VARIS", "VAR4", 1, "VARIS", "VAR1", 0)
    L("RLINE", "FILEINP", "VAR6", "VAR4", "VAR5", "VARISVAR", "VAR3", "VAR4", "CALC", "VAR3", "+", FIRST_CELL - 1,
      "TOSTRRAM", "VAR3", "VAR5", "CALC", "VAR4", "+", 1)
    gt(MAX_LINES + 1, "VAR4", "GOTO", "rline", "ENDIF")
    # Fit: every line and the name are cut to the width of their boxes; the last line
    # that is not empty gives the count.
    L("FIT", "VARIS", "VAR4", FIRST_CELL, "VARIS", "VAR2", 0)
    L("FLINE", "FROMSTRRAM", "VAR4", "VAR5")
    eq("VAR5", "", "GOTO", "fnext", "ENDIF")
    cut(12 + 35 - 1)
    L("TOSTRRAM", "VAR4", "VAR5", "VARISVAR", "VAR2", "VAR4", "CALC", "VAR2", "-", FIRST_CELL - 1)
    L("FNEXT", "CALC", "VAR4", "+", 1)
    gt(FIRST_CELL + MAX_LINES, "VAR4", "GOTO", "fline", "ENDIF")
    L("VARISVAR", "VAR5", "VAR6")
    cut(12 + 30 - 1)
    L("VARISVAR", "VAR6", "VAR5", "VARIS", "VAR3", 0, "SHELL", "DEL \\NOTES$.C?", "GOTO", "show")

    # Save: a name of the current directory with an extension, of the characters DOS allows.
    L("WRITE", "IFFILETYP=", "VAR6", "DIRECTORY", "GOTO", "badname", "ENDIF",
      "FILEOUT", "\\NOTES$.C1", "VAR6", "FROMSTRRAM", 86, "VAR5", "FILEAPP", "\\NOTES$.C1", "VAR5",
      "BITMAP", 0, 12, SCRATCH_Y, 40, 1, "\\NOTES$.C1", "SHELL", "DEL \\NOTES$.C1",
      "VARIS", "VAR4", 12, "MOUSEPOINT", 12, SCRATCH_Y, "VAR3")
    eq("VAR3", 46, "GOTO", "badname", "ENDIF")
    L("WCHAR", "MOUSEPOINT", "VAR4", SCRATCH_Y, "VAR3")
    eq("VAR3", 13, "GOTO", "wname", "ENDIF")
    gt(33, "VAR3", "GOTO", "badname", "ENDIF")
    gt("VAR3", 126, "GOTO", "badname", "ENDIF")
    for bad in (34, 42, 47, 58, 60, 62, 63, 92, 124):
        eq("VAR3", bad, "GOTO", "badname", "ENDIF")
    L("CALC", "VAR4", "+", 1, "GOTO", "wchar")
    L("BADNAME", "VARIS", "VAR3", 12, "GOTO", "show")
    # The lines go to NOTES.TMP at the root; a small program started afterwards copies
    # that file to the typed name. "SHELL" takes its line as written, so that program is
    # put together from bytes on the scratch row, where the CR LF before the name is
    # taken out, and saved with "SAVEBITMAP".
    L("WNAME", "TORAM", 83, "VAR4", "FROMSTRRAM", FIRST_CELL, "VAR5", "FILEOUT", "\\NOTES$.TMP", "VAR5",
      "VARIS", "VAR4", FIRST_CELL + 1)
    L("WLINE", "VARISVAR", "VAR3", "VAR4", "CALC", "VAR3", "-", FIRST_CELL)
    gt("VAR2", "VAR3", "FROMSTRRAM", "VAR4", "VAR5", "FILEAPP", "\\NOTES$.TMP", "VAR5", "CALC", "VAR4", "+", 1,
       "GOTO", "wline", "ENDIF")
    L("FILEOUT", "\\NOTES$.JT", "+")
    for line in JOB_HEAD:
        L("VARIS", "VAR5", line, "FILEAPP", "\\NOTES$.JT", "VAR5")
    L("FILEAPP", "\\NOTES$.JT", "VAR6")
    for line in JOB_TAIL:
        L("VARIS", "VAR5", line, "FILEAPP", "\\NOTES$.JT", "VAR5")
    L("FROMSTRRAM", 86, "VAR5", "FILEAPP", "\\NOTES$.JT", "VAR5")
    L("BITMAP", 0, 12, SCRATCH_Y, WIDE, 1, "\\NOTES$.JT", "VARIS", "VAR4", 12 + HEAD + 2)
    L("SHIFT", "MOUSEPOINT", "VAR4", SCRATCH_Y, "VAR3", "CALC", "VAR4", "-", 2, "PSET", "VAR4", SCRATCH_Y, "VAR3",
      "CALC", "VAR4", "+", 3)
    gt(12 + WIDE, "VAR4", "GOTO", "shift", "ENDIF")
    # The program's last byte: head, the name (cell 83 holds 12 + its length), CR LF, tail.
    L("FROMRAM", 83, "VAR4", "CALC", "VAR4", "+", HEAD + 2 + TAIL - 1,
      "SAVEBITMAP", "\\NOTES$.JT", 0, 12, SCRATCH_Y, "VAR4", SCRATCH_Y, "\\NOTES$.JOB",
      "KEXEXEC", "\\NOTES$.JOB", "VARIS", "VAR3", 10)

    # Paint.
    L("SHOW", "TORAM", 84, "VAR3", "REWIN", "FONT", "Notes", 16, 16, "FONT", "File", 12, 35,
      "DRWBOXINV", *FIELD, "FONT", "VAR6", 58, 34, "DRWBOXINV", *AREA,
      "VARIS", "VAR4", ROW_TOP, "VARISVAR", "VAR3", "VAR1", "CALC", "VAR3", "+", FIRST_CELL)
    L("SHOWLINE")
    gt(FIRST_CELL + MAX_LINES, "VAR3", "FROMSTRRAM", "VAR3", "VAR5", "FONT", "VAR5", 18, "VAR4", "ENDIF")
    L("CALC", "VAR3", "+", 1, "CALC", "VAR4", "+", 16)
    gt(ROW_TOP + 16 * ROWS, "VAR4", "GOTO", "showline", "ENDIF")
    for i, (_, caption) in enumerate(BUTTONS):
        p.button(button_box(i), caption)
    L("FROMRAM", 84, "VAR3")
    MESSAGES = {10: "Saved.", 11: "No such file here.", 12: "Name it like NOTE.TXT.",
                13: "Window off the screen."}
    for code, text in MESSAGES.items():
        eq("VAR3", code, "FONT", text, 12, 304, "GOTO", "shown", "ENDIF")
    eq("VAR2", 0, "FONT", "The page is empty.", 12, 304, "GOTO", "shown", "ENDIF")
    L("VARISVAR", "VAR4", "VAR1", "CALC", "VAR4", "+", 1,
      "FONT", "Line", 12, 304, "FONT", "VAR4", 44, 304, "FONT", "of", 92, 304, "FONT", "VAR2", 108, 304)
    L("SHOWN", "VARIS", "VAR4", 0, "-", "GOTO", "settle")
    return p.text()

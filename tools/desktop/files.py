"""FILES.OS: the file manager."""

from desktop.program import Program


LIMIT_BYTES = 7000  # a program started with "KEXEXEC" may hold at most 7000 bytes


def build():
    """The program's text, one line per command or operand."""
    p = Program()
    L = p.L

    LIST = (12, 32, 227, 263)
    ROWS, ROW_TOP = 14, 36
    FIELD = (60, 272, 323, 293)
    BUTTONS = [("open", "Open", 32), ("up", "Up", 60), ("folder", "Go to", 88),
               ("copy", "Copy", 124), ("rename", "Rename", 152), ("delete", "Delete", 180)]
    def button_box(y): return (236, y, 323, y + 23)
    PREV, NEXT = (236, 240, 277, 263), (282, 240, 323, 263)
    SCRATCH_Y = 304
    PAD = " " * 60
    JOB_HEAD = ["+", "LOCATE", "1", "1", "1", "SHELL"]
    JOB_TAIL = ["SHELL", "DEL \\FILES$.*", "CLOSE", "REPAIR", "GOTO", "+"]
    WIDE = sum(len(x) + 2 for x in JOB_HEAD) + 7 + 14 + 37 + sum(len(x) + 2 for x in JOB_TAIL)
    assert WIDE <= sum(len(x) + 2 for x in JOB_HEAD) + 6 + 3 + sum(len(x) + 2 for x in JOB_TAIL) + len(PAD) + 2
    TYPES = [("BMP", "picture"), ("TXT", "text"), ("OS", "program"), ("WAV", "sound"), ("CLP", "clip"),
             ("FNT", "font")]

    def gt(*a): L("IF>THEN", *a)
    def eq(*a): L("IF=THEN", *a)

    # --- start
    L("WIN", 8, 40, 343, 369, "NEWWIN", "VARIS", "VAR1", 0, "VARIS", "VAR3", 0, "VARIS", "VAR6", "",
      "TOSTRRAM", 87, PAD, "FROMSTRRAM", 40, "VAR7", "DOREPAIR", "WAIT", "GOTO", "wait")
    p.settle()
    L("LOOP", "CRSFIELD", LIST[0] + 2, ROW_TOP, LIST[2] - 2, ROW_TOP + 16 * ROWS - 1, "row",
      "CRSFIELD", *FIELD, "name")
    for label, _, y in BUTTONS:
        L("CRSFIELD", *button_box(y), label)
    L("CRSFIELD", *PREV, "prev", "CRSFIELD", *NEXT, "next", "GOTO", "loop")

    # --- a row: its file is selected (the listing is read whole, in one block)
    L("ROW", "+", "TORAM", 70, "VAR1", "TORAM", 71, "VAR2", "GETCURSER",
      "CALC", "VAR2", "-", ROW_TOP + 7.5, "CALC", "VAR2", "/", 16, "MAKEINT", "VAR2", "VAR2",
      "FROMRAM", 70, "VAR1", "CALC", "VAR2", "+", "VAR1", "VARIS", "VAR3", 0, "SEARCHTYP", "*.*", "VAR5")
    L("PICK")
    eq("VAR5", "", "FROMRAM", 71, "VAR2", "VARIS", "VAR3", 0, "-", "GOTO", "repaint", "ENDIF")
    eq("VAR3", "VAR2", "VARISVAR", "VAR6", "VAR5", "ENDIF")
    L("CALC", "VAR3", "+", 1, "GETNEXT", "VAR5", "GOTO", "pick")

    # --- the name field
    L("NAME", "+", "TORAM", 70, "VAR1", "TORAM", 71, "VAR2")
    p.check_sunken_edges(FIELD, "covered", "F", "VAR1", "VAR3", "VAR4")
    L("FROMRAM", 70, "VAR1", "FROMRAM", 71, "VAR2", "-")
    L("FROMRAM", 2, "VAR4", "LINEBF", FIELD[0] + 2, FIELD[1] + 2, FIELD[2] - 2, FIELD[3] - 2, "VAR4",
      "INPUT", FIELD[0] + 6, FIELD[1] + 3, "VAR4", "TOSTRRAM", 50, "VAR5", "VARIS", "VAR3", 4,
      "GOTO", "repaint")
    L("COVERED", "FROMRAM", 70, "VAR1", "FROMRAM", 71, "VAR2", "-",
      "IGNORE", "VARIS", "VAR3", 0, "REPAINT", "DOREPAIR", "GOTO", "wait")

    # --- the buttons
    L("OPEN", "VARIS", "VAR3", 21)
    eq("VAR6", "", "GOTO", "repaint", "ENDIF")
    L("VARIS", "VAR3", 0, "TOSTRRAM", 41, "VAR6", "VARIS", "VAR5", "\\NOTES.OS")
    L("IFFILETYP=", "VAR6", "BMP", "VARIS", "VAR5", "\\VIEWER.OS", "ENDIF")
    # Only a program whose file is there is started (the listing is read whole, in one block).
    # VAR6 takes the listing and gets the selected name back from cell 41 (which sets VAR5 too).
    L("+", "SEARCHTYP", "VAR5", "VAR6", "VARIS", "VAR3", 26)
    L("OPENING", "IF=THEN", "VAR6", "", "FROMSTRRAM", 41, "VAR6", "-", "GOTO", "repaint", "ENDIF",
      "VARIS", "VAR3", 0, "GETNEXT", "VAR6",
      "IF=THEN", "VAR6", "", "KEXEXEC", "VAR5", "FROMSTRRAM", 41, "VAR6", "-", "GOTO", "settle", "ENDIF",
      "GOTO", "opening")
    L("UP", "CHDIRDOWN", "GOTO", "moved")
    L("FOLDER", "FROMSTRRAM", 50, "VAR5")
    eq("VAR5", "", "GOTO", "ignore", "ENDIF")
    L("CHDIR", "VAR5")
    L("MOVED", "VARIS", "VAR1", 0, "VARIS", "VAR6", "", "GOTO", "ignore")
    # Copy, rename and delete are done by a small program that this one writes in its repair.
    L("COPY", "VARIS", "VAR4", 1, "GOTO", "named")
    L("RENAME", "VARIS", "VAR4", 2)
    L("NAMED", "VARIS", "VAR3", 22, "FROMSTRRAM", 50, "VAR5")
    eq("VAR5", "", "GOTO", "repaint", "ENDIF")
    L("GOTO", "chosen")
    L("DELETE")
    eq("VAR3", 20, "VARIS", "VAR4", 3, "GOTO", "chosen", "ENDIF")
    L("VARIS", "VAR4", 20)
    L("CHOSEN", "VARISVAR", "VAR3", "VAR4")
    eq("VAR6", "", "VARIS", "VAR3", 21, "ENDIF")
    L("GOTO", "repaint")
    L("PREV", "VARIS", "VAR3", 0, "CALC", "VAR1", "-", ROWS)
    gt(0, "VAR1", "VARIS", "VAR1", 0, "ENDIF")
    L("GOTO", "repaint")
    L("NEXT", "VARIS", "VAR3", 0, "VARISVAR", "VAR4", "VAR1", "CALC", "VAR4", "+", ROWS)
    gt("VAR2", "VAR4", "VARISVAR", "VAR1", "VAR4", "ENDIF")
    L("GOTO", "repaint")

    # --- repair
    p.repair_wait()
    gt("VAR3", 4, "GOTO", "show", "ENDIF")
    gt(1, "VAR3", "GOTO", "show", "ENDIF")
    L("TORAM", 72, "VAR3", "VARIS", "VAR3", 25, "MOUSEPOINT", 12, SCRATCH_Y, "VAR4")
    gt(0, "VAR4", "GOTO", "show", "ENDIF")
    L("MOUSEPOINT", 12 + WIDE, SCRATCH_Y, "VAR4")
    gt(0, "VAR4", "GOTO", "show", "ENDIF")
    # The typed name is cut to the width of its field: its bytes go onto the scratch row
    # and the row's first 31 back into a file, which reads back as the shortened name.
    L("FROMRAM", 72, "VAR3")
    eq("VAR3", 4, "FROMSTRRAM", 50, "VAR5", "FILEOUT", "\\FILES$.C1", "VAR5", "FROMSTRRAM", 87, "VAR5",
       "FILEAPP", "\\FILES$.C1", "VAR5", "BITMAP", 0, 12, SCRATCH_Y, 40, 1, "\\FILES$.C1",
       "SAVEBITMAP", "\\FILES$.C1", 0, 12, SCRATCH_Y, 42, SCRATCH_Y, "\\FILES$.C2",
       "FILEINP", "\\FILES$.C2", 1, "VAR5", "TOSTRRAM", 50, "VAR5", "SHELL", "DEL \\FILES$.C?",
       "VARIS", "VAR3", 0, "GOTO", "show", "ENDIF")
    # The command line is put together on the scratch row: "SHELL" takes its line as
    # written, and the language cannot join texts. The lines go to a file, the file's bytes
    # onto the row; copied along the row, the CR LF after the command word is dropped and the
    # one after the selected name becomes a blank; "SAVEBITMAP" writes the program out.
    L("TORAM", 70, "VAR1", "TORAM", 71, "VAR2", "FILEOUT", "\\FILES$.JT", "+")
    for line in JOB_HEAD[1:]:
        L("VARIS", "VAR5", line, "FILEAPP", "\\FILES$.JT", "VAR5")
    L("FROMRAM", 72, "VAR3", "TORAM", 73, 8, "TORAM", 74, 15, "VARIS", "VAR5", "COPY ")
    eq("VAR3", 2, "VARIS", "VAR5", "REN ", "ENDIF")
    eq("VAR3", 3, "VARIS", "VAR5", "DEL ", "TORAM", 73, 0, "TORAM", 74, 14, "ENDIF")
    L("FILEAPP", "\\FILES$.JT", "VAR5", "FILEAPP", "\\FILES$.JT", "VAR6", "FROMSTRRAM", 50, "VAR5")
    gt(3, "VAR3", "FILEAPP", "\\FILES$.JT", "VAR5", "ENDIF")
    for line in JOB_TAIL:
        L("VARIS", "VAR5", line, "FILEAPP", "\\FILES$.JT", "VAR5")
    L("FROMSTRRAM", 87, "VAR5", "FILEAPP", "\\FILES$.JT", "VAR5",
      "BITMAP", 0, 12, SCRATCH_Y, WIDE, 1, "\\FILES$.JT",
      "VARIS", "VAR1", 12, "VARIS", "VAR2", 12, "VARIS", "VAR4", 0)
    L("JREAD", "VARIS", "VAR3", 24)
    gt("VAR1", 11 + WIDE, "GOTO", "jdone", "ENDIF")
    L("MOUSEPOINT", "VAR1", SCRATCH_Y, "VAR3")
    eq("VAR3", 13, "GOTO", "jcr", "ENDIF")
    L("JPUT", "PSET", "VAR2", SCRATCH_Y, "VAR3", "CALC", "VAR2", "+", 1, "CALC", "VAR1", "+", 1, "GOTO", "jread")
    L("JCR", "CALC", "VAR4", "+", 1)
    eq("VAR4", 7, "CALC", "VAR1", "+", 2, "GOTO", "jread", "ENDIF")
    L("FROMRAM", 73, "VAR3")
    eq("VAR4", "VAR3", "VARIS", "VAR3", 32, "PSET", "VAR2", SCRATCH_Y, "VAR3", "CALC", "VAR2", "+", 1,
       "CALC", "VAR1", "+", 2, "GOTO", "jread", "ENDIF")
    L("FROMRAM", 74, "VAR3", "IF>THEN", "VAR3", "VAR4", "VARIS", "VAR3", 13, "GOTO", "jput", "ENDIF")
    L("VARIS", "VAR3", 13, "PSET", "VAR2", SCRATCH_Y, "VAR3", "CALC", "VAR2", "+", 1,
      "VARIS", "VAR3", 10, "PSET", "VAR2", SCRATCH_Y, "VAR3",
      "SAVEBITMAP", "\\FILES$.JT", 0, 12, SCRATCH_Y, "VAR2", SCRATCH_Y, "\\FILES$.JOB",
      "KEXEXEC", "\\FILES$.JOB", "VARIS", "VAR3", 23, "VARIS", "VAR6", "")
    L("JDONE", "FROMRAM", 70, "VAR1", "FROMRAM", 71, "VAR2")

    # Paint: the listing, read whole, shows the rows from VAR1 on; VAR2 counts the files.
    L("SHOW", "TORAM", 75, "VAR3", "REWIN", "FONT", "Files", 16, 16, "DRWBOXINV", *LIST,
      "SEARCHTYP", "*.*", "VAR5", "VARIS", "VAR2", 0, "VARIS", "VAR4", ROW_TOP)
    L("LIST")
    eq("VAR5", "", "GOTO", "listed", "ENDIF")
    gt("VAR1", "VAR2", "GOTO", "unseen", "ENDIF")
    gt("VAR4", ROW_TOP + 16 * (ROWS - 1), "GOTO", "unseen", "ENDIF")
    eq("VAR5", "VAR6", "CALC", "VAR4", "-", 1, "VARISVAR", "VAR3", "VAR4", "CALC", "VAR3", "+", 16,
       "DRWBOXSTD", LIST[0] + 2, "VAR4", LIST[2] - 2, "VAR3", "CALC", "VAR4", "+", 1, "ENDIF")
    L("FONT", "VAR5", 20, "VAR4")
    for extension, kind in TYPES:
        L("IFFILETYP=", "VAR5", extension, "FONT", kind, 140, "VAR4", "ENDIF")
    L("CALC", "VAR4", "+", 16)
    L("UNSEEN", "CALC", "VAR2", "+", 1, "GETNEXT", "VAR5", "GOTO", "list")
    L("LISTED")
    for _, caption, y in BUTTONS:
        p.button(button_box(y), caption)
    p.button(PREV, "<"); p.button(NEXT, ">")
    L("FONT", "Name", 12, FIELD[1] + 3, "DRWBOXINV", *FIELD, "FROMSTRRAM", 50, "VAR5",
      "FONT", "VAR5", FIELD[0] + 6, FIELD[1] + 3, "FROMRAM", 75, "VAR3")
    MESSAGES = {20: "Delete it? Click Delete again.", 21: "Select a file first.",
                22: "Type the new name below.", 23: "Done.", 24: "The name is too long.",
                25: "Window off the screen.", 26: "Its program is missing."}
    for code, text in MESSAGES.items():
        eq("VAR3", code, "FONT", text, 12, SCRATCH_Y, "GOTO", "shown", "ENDIF")
    L("FONT", "VAR2", 4, SCRATCH_Y, "FONT", "files", 44, SCRATCH_Y)
    eq("VAR6", "", "GOTO", "shown", "ENDIF")
    L("FONT", "selected:", 100, SCRATCH_Y, "FONT", "VAR6", 180, SCRATCH_Y)
    L("SHOWN", "VARIS", "VAR4", 0, "-", "GOTO", "settle")
    return p.text()

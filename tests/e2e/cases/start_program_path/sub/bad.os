VARIS
VAR1
2
GOTO
nowhere
END

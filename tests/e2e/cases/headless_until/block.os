+
LOOP
GOTO
loop

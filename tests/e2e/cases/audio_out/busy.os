LOOP
GOTO
loop

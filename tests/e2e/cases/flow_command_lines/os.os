varis
var1
7

GOTO 
skip
 VARIS
VAR2
5
VARIS
VAR3
3
SKIP
END 
Varis
VAR4
4
end

KEXEXEC
nope.os
END

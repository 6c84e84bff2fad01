KEXEXEC
empty.os
END

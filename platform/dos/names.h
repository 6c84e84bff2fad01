#pragma once
// The rules of DOS file names, apart from any folder: which bytes a name may
// hold, the 8.3 form that directory listings show, the short names given to
// host names that do not fit that form (LONGNA~1.TXT), and how the
// wildcards of find first match, and the names that stand for devices.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemt::dos_names {

// One directory or file name, as the host allows it.
constexpr std::size_t MAX_PART_BYTES = 255;
// A whole name with drive letter and directories.
constexpr std::size_t MAX_NAME_BYTES = 260;

// ASCII letters a to z in upper case; every other byte unchanged.
std::string upperAscii(std::string_view text);
// Whether two names are one once upper-cased, compared without copying
// them: a lookup compares every name in a folder.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// A byte that may stand in a name a program writes: no control byte (0 to
// 31 and 127), none of " * : < > ? | and no separator.
bool isNameByte(unsigned char byte);
// One part of a path between separators, other than "." and "..": not
// empty, not too long, only name bytes.
bool isValidPart(std::string_view part);
// The same for the last part of a find-first pattern, which may also hold * and ?.
bool isValidPatternPart(std::string_view part);

// Whether a name is already in 8.3 form once upper-cased: 1 to 8
// characters, optionally a period and 1 to 3 more, each one allowed in a
// short name.
bool fitsShortForm(std::string_view name);

// The 8.3 names of the entries of one directory, from their host names:
// element i belongs to hostNames[i]. A name that fits the 8.3 form keeps it,
// upper-cased; the first in byte order wins where two differ only in case.
// Every other name gets up to six characters of its name, "~", a number
// and up to three characters of its extension, the number counting up in
// byte order of the host names from the lowest one not taken.
std::vector<std::string> shortNamesOf(std::span<const std::string> hostNames);
// Whether the alias that shortNamesOf gives a host name could be this
// upper-case short name in some directory: a quick test that never says no
// to a name it could be, so that a lookup of an alias can skip working out
// a directory's short names when no entry could have it.
bool mayBeAliasOf(std::string_view hostName, std::string_view shortName);

// Whether an 8.3 name matches a find-first pattern: name and extension are
// compared field by field, "?" matching any character or none, "*" filling
// the rest of its field with "?". "*.*" matches every name; "*" only names
// without an extension; letter case does not matter.
bool matchesPattern(std::string_view pattern, std::string_view shortName);

// Whether a pattern holds a wildcard.
bool hasWildcard(std::string_view text);
// Whether a pattern matches every 8.3 name, as "*.*" and "????????.???" do.
bool matchesEverything(std::string_view pattern);
// The name that a wildcard template such as "*.BAK" makes of an 8.3 name:
// "?" keeps the character in its place, "*" the rest of its field.
std::string renamedByTemplate(std::string_view shortName, std::string_view pattern);

// The devices that DOS names in every directory. NUL takes every byte
// written and reads as empty; the others (the console, the serial and
// the parallel ports) are never ready on this PC.
enum class Device { Null, NeverReady };
// The device a name part stands for: its name before the first period is
// NUL, CON, AUX, PRN, COM1 to COM4 or LPT1 to LPT3 in any letter case,
// whatever extension follows, as in "nul.txt" or "LPT1.DAT".
std::optional<Device> deviceNamed(std::string_view part);

// Where the last part of a name begins: after its last separator, or after
// its drive letter and colon, else at 0.
std::size_t lastPartStart(std::string_view name);

}  // namespace kemt::dos_names

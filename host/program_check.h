#pragma once
// `kemt --check FILE...`: reads program files as the interpreter loads them
// and reports what the checker finds, one line each, in the
// FILE:LINE: error|warning: text form that editors jump to.
#include <ostream>
#include <string>
#include <vector>

namespace kemt {

constexpr int CHECK_CLEAN = 0;        // no errors (warnings may have been reported)
constexpr int CHECK_ERRORS = 1;       // some file has an error
constexpr int CHECK_UNREADABLE = 2;   // some file could not be read

// Checks every file in turn; findings go to `out`, unreadable files to
// `errors`. Returns the worst status of all files.
int checkProgramFiles(const std::vector<std::string>& paths, std::ostream& out, std::ostream& errors);

}  // namespace kemt

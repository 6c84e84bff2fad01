#include "host/program_check.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "kernel/base/program_text.h"
#include "lang/program_checker.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"

namespace kemt {
namespace {

constexpr int PROGRAM_FILE = 1;

// The program's text as loading it into a slot makes it: the file read line
// by line through the machine's own file layer (CR, CR LF and LF end lines,
// byte 26 ends the text). Nothing when the file cannot be opened; an empty
// text for an empty file.
std::optional<ProgramText> loadProgram(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::current_path(error);
  Drives drives(folder);
  DosFiles files(drives);
  if (!files.open(PROGRAM_FILE, path.filename().string(), FileMode::Input)) return std::nullopt;
  std::string text;
  while (!files.atEnd(PROGRAM_FILE)) {
    const auto line = files.readLine(PROGRAM_FILE);
    if (!line) break;
    text += *line;
    text += ProgramText::LINE_END;
  }
  files.close(PROGRAM_FILE);
  return ProgramText(std::move(text));
}

}  // namespace

int checkProgramFiles(const std::vector<std::string>& paths, std::ostream& out, std::ostream& errors) {
  int status = CHECK_CLEAN;
  for (const std::string& path : paths) {
    const std::optional<ProgramText> program = loadProgram(path);
    if (!program) {
      errors << "kemt: cannot read the program file " << path << '\n';
      status = CHECK_UNREADABLE;
      continue;
    }
    for (const Finding& finding : checkProgram(*program)) {
      const bool isError = finding.severity == Severity::Error;
      out << path << ':' << finding.lineNumber << ": " << (isError ? "error" : "warning") << ": "
          << finding.text << '\n';
      if (isError) status = std::max(status, CHECK_ERRORS);
    }
  }
  return status;
}

}  // namespace kemt

#pragma once
// Start-up and the one place where a run ends: the machine is prepared, the
// first program runs, and every run-time error and every end of the run is
// caught here.
#include <filesystem>
#include <string>
#include <string_view>

#include "kernel/base/machine.h"
#include "platform/halt.h"

namespace kemt {

// The command line as the interpreter takes it: leading blanks removed and
// letters a to z in upper case.
std::string commandLineOf(std::string_view commandTail);

// Where start-up reads the font: from hostFile when one is given, else
// fontstd.fnt from the current drive. `searched` says where the front end
// looked for it before, in vain; it goes with the error when the font is
// not on the drive either.
struct FontSource {
  std::filesystem::path hostFile;
  std::string searched;
};

// Runs the machine from start-up until it ends, and says how it ended.
// Every file is closed on the way out.
EndReason runMachine(Machine& machine, std::string_view commandTail, const FontSource& font = {});

}  // namespace kemt

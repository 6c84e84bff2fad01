/*
 * Turns a failed open into a run-time error whose reason is found by asking the drives about the
 * name afterwards.
 */
#include "kernel/base/file_failures.h"

#include <string>

#include "lang/syntax/visible_text.h"
#include "platform/pc.h"

namespace kemt {

// The first test that matches gives the reason, so the specific cases come before the general one
// at the end.
std::string openFailureReason(const Pc& pc, std::string_view dosName, FileMode mode) {
  const std::string name = "'" + visibleText(dosName) + "'";
  if (dosName.empty()) return "the file name is empty";
  if (pc.drives.deviceOf(dosName)) return name + " is a device that is not ready";
  if (pc.drives.findDirectory(dosName) && pc.drives.findExisting(dosName)) return name + " is a folder, not a file";
  // These two modes need a file that is already there; for the others a missing file is no failure
  // in itself.
  const bool mustExist = mode == FileMode::Input || mode == FileMode::Binary;
  if (mustExist && !pc.drives.findExisting(dosName)) return "there is no file " + name;
  if (!mustExist && !pc.drives.forWriting(dosName)) {
    return "no file " + name + " can be made: its folder does not exist, or the name does not fit";
  }
  return name + " is no ordinary file, or the host refused to open it";
}

void openOrRaise(Pc& pc, int number, std::string_view dosName, FileMode mode) {
  if (!pc.files.open(number, dosName, mode)) raiseRuntimeError(openFailureReason(pc, dosName, mode));
}

}  // namespace kemt

#pragma once
// How a write, a close or a copy of a host file went: success, or a failure
// with the host's reason where the host gave one (a full disk, a folder that
// takes no file).
#include <string>

namespace kemt {

class FileOutcome {
 public:
  static FileOutcome success() { return FileOutcome(0, true); }
  // hostError: the host's error number, 0 where it gave none.
  static FileOutcome failure(int hostError = 0) { return FileOutcome(hostError, false); }
  explicit operator bool() const { return succeeded_; }
  // The host's own words for the failure, such as "No space left on
  // device"; empty for a success or where the host gave no reason.
  std::string hostReason() const;

 private:
  FileOutcome(int hostError, bool succeeded) : hostError_(hostError), succeeded_(succeeded) {}
  int hostError_;
  bool succeeded_;
};

}  // namespace kemt

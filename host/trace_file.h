#pragma once
// The file `--trace FILE` writes, with the trace that fills it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kernel/command_trace.h"

namespace kemt {

class TraceFile {
 public:
  // The trace into a new file; nothing, with the reason, when it cannot be created.
  static std::unique_ptr<TraceFile> create(const std::filesystem::path& path, TraceFilter filter,
                                           std::string& error);
  CommandTrace& trace() { return trace_; }
  // Writes the rest of the trace and closes the file; false when the file
  // was not written whole.
  bool finish();

 private:
  TraceFile(const std::filesystem::path& path, TraceFilter filter);

  std::ofstream file_;  // before the trace, which flushes into it when it goes
  CommandTrace trace_;
};

}  // namespace kemt

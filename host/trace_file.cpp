/*
 * Joins an output file to the trace that writes into it and hands them out only when the file
 * opened.
 */
#include "host/trace_file.h"

namespace kemt {

TraceFile::TraceFile(const std::filesystem::path& path, TraceFilter filter)
    : file_(path, std::ios::binary | std::ios::trunc), trace_(file_, filter) {}

std::unique_ptr<TraceFile> TraceFile::create(const std::filesystem::path& path, TraceFilter filter,
                                             std::string& error) {
  std::unique_ptr<TraceFile> trace(new TraceFile(path, filter));
  if (!trace->file_) {
    error = "cannot write the trace file " + path.string();
    return nullptr;
  }
  return trace;
}

bool TraceFile::finish() {
  // Before the close, while the file can still take the rest.
  trace_.flush();
  file_.close();
  return !file_.fail();
}

}  // namespace kemt

#pragma once
// The trace of a run: one text line per command executed, with the machine
// time, the slot, the program's file and line, its line counter, the
// command line and, for jumps and searches, the line the search found.
// Lines collect in a buffer and reach the stream in large writes.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "kernel/base/command_table.h"

namespace kemt {

// Which programs the trace follows.
struct TraceFilter {
  std::optional<int> onlySlot;  // every slot when empty
};

class CommandTrace {
 public:
  CommandTrace(std::ostream& out, TraceFilter filter);
  ~CommandTrace();
  CommandTrace(const CommandTrace&) = delete;
  CommandTrace& operator=(const CommandTrace&) = delete;

  bool follows(int slot) const { return !filter_.onlySlot || *filter_.onlySlot == slot; }
  // Starts the line of the command at `line` of the executing program, before it runs.
  void beginCommand(const Machine& machine, std::size_t line);
  // Ends that line once the command has run: where a jump or search landed, if it did.
  void endCommand(const Machine& machine, std::size_t line, const Step& step);
  // Ends a line whose command did not return (the run stopped inside it).
  void endInterrupted();
  // Hands everything written so far to the stream.
  void flush();

 private:
  std::ostream& out_;
  TraceFilter filter_;
  std::string buffer_;
};

// Runs a fetched command line as executeCommand does, and traces it.
void executeTracedCommand(Machine& machine, CommandTrace& trace, Step& step, std::size_t line);

}  // namespace kemt

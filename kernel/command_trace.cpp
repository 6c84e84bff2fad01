/*
 * Builds the text of each followed command in a memory buffer and hands it to the stream in
 * blocks. executeTracedCommand first asks whether the current slot is followed; if so,
 * beginCommand appends the head of the line before the command runs, and endCommand or, after an
 * exception, endInterrupted closes it. The buffer is checked for its size in endCommand, and the
 * destructor writes what is left.
 */
#include "kernel/command_trace.h"

#include <charconv>

#include "kernel/base/machine.h"
#include "kernel/dispatch.h"
#include "lang/syntax/command_signatures.h"
#include "lang/syntax/visible_text.h"

namespace kemt {
namespace {

// Compared only once a line is complete, so the buffer can run past this size by that line; the
// constructor reserves 4096 bytes more to leave room for it.
constexpr std::size_t FLUSH_BYTES = 1 << 20;
constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;

void appendInteger(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Machine time as seconds with six decimals.
void appendSeconds(std::string& out, std::int64_t micros) {
  appendInteger(out, micros / MICROS_PER_SECOND);
  char fraction[7] = {'.', '0', '0', '0', '0', '0', '0'};
  std::int64_t rest = micros % MICROS_PER_SECOND;
  // Fills the digits from the right, so leading zeros stay: 2,000,045 microseconds leave a rest of
  // 45 and print as 2.000045.
  for (int digit = 6; digit >= 1; --digit, rest /= 10) fraction[digit] = char('0' + rest % 10);
  out.append(fraction, sizeof fraction);
}

// Whether a command of this flow reports where it went on: searches always,
// conditions and fields only when they jumped.
bool landed(CommandId id, std::size_t line, std::size_t nextLine) {
  const CommandSignature& signature = signatureOf(id);
  switch (signature.flow) {
    case CommandFlow::Goto:
    case CommandFlow::KeyTable:
      return true;
    case CommandFlow::SkipToEndIf:
    case CommandFlow::FieldJump:
      return nextLine != line + 1 + signature.operandCount;
    case CommandFlow::Next:
    case CommandFlow::Stops:
      return false;
  }
  return false;
}

}  // namespace

CommandTrace::CommandTrace(std::ostream& out, TraceFilter filter) : out_(out), filter_(filter) {
  buffer_.reserve(FLUSH_BYTES + 4096);
}

CommandTrace::~CommandTrace() { flush(); }

void CommandTrace::beginCommand(const Machine& machine, std::size_t line) {
  const Slot& slot = machine.slots[std::size_t(machine.curSlot)];
  appendSeconds(buffer_, machine.pc.clock.nowMicros());
  buffer_ += ' ';
  appendInteger(buffer_, machine.curSlot);
  buffer_ += ' ';
  appendVisibleText(buffer_, slot.fileName);
  buffer_ += ':';
  appendInteger(buffer_, std::int64_t(line) + 1);
  buffer_ += ' ';
  appendInteger(buffer_, slot.lineCounter);
  buffer_ += ' ';
  appendVisibleText(buffer_, slot.programText.line(line));
}

void CommandTrace::endCommand(const Machine& machine, std::size_t line, const Step& step) {
  const Slot& slot = machine.slots[std::size_t(machine.curSlot)];
  // The command may have changed the slot's text, so `line` is checked against the text as it
  // stands now before its facts are read.
  if (!step.ended && line < slot.programText.lineCount()) {
    const CommandId id = slot.programText.facts(line).command;
    // The line found is the one before the next line to run; its number from 1 is nextLine.
    if (landed(id, line, slot.nextLine)) {
      buffer_ += " -> ";
      appendInteger(buffer_, std::int64_t(slot.nextLine));
    }
  }
  buffer_ += '\n';
  if (buffer_.size() >= FLUSH_BYTES) flush();
}

void CommandTrace::endInterrupted() { buffer_ += '\n'; }

void CommandTrace::flush() {
  out_.write(buffer_.data(), std::streamsize(buffer_.size()));
  out_.flush();
  buffer_.clear();
}

void executeTracedCommand(Machine& machine, CommandTrace& trace, Step& step, std::size_t line) {
  if (!trace.follows(machine.curSlot)) {
    executeCommand(machine, machine.current(), step, line);
    return;
  }
  // Comes before the run because the head shows the clock, the line counter and the text as the
  // command finds them.
  trace.beginCommand(machine, line);
  try {
    executeCommand(machine, machine.current(), step, line);
  } catch (...) {
    trace.endInterrupted();
    throw;
  }
  trace.endCommand(machine, line, step);
}

}  // namespace kemt

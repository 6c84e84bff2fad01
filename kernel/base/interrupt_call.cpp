/*
 * Runs the interrupt on a copy of the caller's registers, which takes the real segments and the
 * starting flags.
 */
#include "kernel/base/interrupt_call.h"

namespace kemt {
namespace {

std::uint16_t segmentOf(std::uint16_t asked) {
  return asked == OWN_DATA_SEGMENT ? INTERPRETER_DATA_SEGMENT : asked;
}

}  // namespace

void callInterrupt(Pc& pc, int number, RegisterBlock& registers) {
  RegisterBlock processor = registers;
  processor.ds = segmentOf(registers.ds);
  processor.es = segmentOf(registers.es);
  processor.flags = FLAGS_AT_CALL;
  pc.interrupt(number, processor);
  // A block that asked with -1 gets the segment actually used back, not -1.
  registers = processor;
}

}  // namespace kemt

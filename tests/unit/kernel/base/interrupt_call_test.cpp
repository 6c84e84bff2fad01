// callInterrupt: the register block in and out, the interpreter's own data
// segment for a ds or es of -1, and the flags as the processor leaves them.
#include <gtest/gtest.h>

#include "kernel/base/interrupt_call.h"
#include "platform/bios/service_numbers.h"
#include "tests/support/bios_machine.h"

namespace kemt::testing {
namespace {

TEST(CallInterrupt, RegistersGoInAndComeBackWithTheFlagsOfTheProcessor) {
  BiosMachine bios;
  RegisterBlock registers{.ax = 0x1234, .bx = 2, .cx = 3, .dx = 4, .bp = 5, .si = 6, .di = 7,
                          .flags = 0xFFFF, .ds = 0x2000, .es = 0x3000};
  callInterrupt(bios.pc, interrupt::CONVENTIONAL_MEMORY_SIZE, registers);
  const RegisterBlock expected{.ax = 640, .bx = 2, .cx = 3, .dx = 4, .bp = 5, .si = 6, .di = 7,
                               .flags = FLAGS_AT_CALL, .ds = 0x2000, .es = 0x3000};
  EXPECT_EQ(registers, expected);

  registers.ax = 0x8800;
  callInterrupt(bios.pc, interrupt::SYSTEM_SERVICES, registers);
  EXPECT_EQ(registers.ax, 15360);
  // An interrupt nobody serves leaves the registers as they were loaded.
  registers.ax = 0x4C00;
  callInterrupt(bios.pc, 0x21, registers);
  EXPECT_EQ(registers.ax, 0x4C00);
  EXPECT_EQ(registers.flags, FLAGS_AT_CALL);
}

TEST(CallInterrupt, MinusOneInDsOrEsIsTheInterpretersOwnDataSegment) {
  BiosMachine bios;
  RegisterBlock registers{.ax = video_function::GET_FUNCTIONALITY_STATE, .di = 0x0100,
                          .ds = OWN_DATA_SEGMENT, .es = OWN_DATA_SEGMENT};
  callInterrupt(bios.pc, interrupt::VIDEO_BIOS, registers);
  EXPECT_EQ(registers.ds, INTERPRETER_DATA_SEGMENT);
  EXPECT_EQ(registers.es, INTERPRETER_DATA_SEGMENT);
  EXPECT_EQ(lowByte(registers.ax), video_status::FUNCTIONALITY_STATE_SUPPORTED);
  const std::uint32_t table = Memory::linear({INTERPRETER_DATA_SEGMENT, 0x0100});
  EXPECT_EQ(bios.pc.memory.read(table + 0x04), 0x03);  // the BIOS mode of the text screen
  EXPECT_EQ(bios.pc.memory.read(table + 0x31), 3);     // 256 KB
  EXPECT_EQ(bios.pc.memory.read(Memory::linear({0xFFFF, 0x0100}) + 0x31), 0);
}

}  // namespace
}  // namespace kemt::testing

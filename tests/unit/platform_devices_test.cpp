#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <span>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/video/video_adapter.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/input/outside_input.h"
#include "platform/memory.h"
#include "platform/port_bus.h"

namespace kemt {
namespace {

// --- Keyboard ---------------------------------------------------------------

TEST(PlatformKeyboard, KeysComeOutAsDosCharacters) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "");

  keyboard.press({'a', 0x1E});
  keyboard.press({0, 0x48});   // cursor up
  keyboard.press({13, 0x1C});  // enter
  keyboard.press({0, 0x3B});   // F1
  keyboard.press({0xE1, 0});   // a character above 127 is still one character
  EXPECT_TRUE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "a");
  EXPECT_EQ(keyboard.takeKey(), std::string("\0\x48", 2));
  EXPECT_EQ(keyboard.takeKey(), "\r");
  EXPECT_EQ(keyboard.takeKey(), std::string("\0\x3B", 2));
  EXPECT_EQ(keyboard.takeKey(), "\xE1");
  EXPECT_FALSE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "");
}

// --- Clock ------------------------------------------------------------------

constexpr double TICKS_PER_SECOND = 1193180.0 / 65536.0;
constexpr double SECONDS_PER_TICK = 1.0 / TICKS_PER_SECOND;
constexpr int LAST_SECOND_OF_DAY = 86399;

Clock virtualClock(int startSecond, CalendarDate date = {}) {
  return Clock(ClockMode::Virtual, startSecond, date);
}

double steadyAt(int startSecond, int64_t micros) {
  Clock clock = virtualClock(startSecond);
  clock.jumpTo(micros);
  return clock.steadySeconds();
}

TEST(PlatformClock, VirtualTimeMovesByFetchesAndForwardJumps) {
  Clock clock = virtualClock(0);
  EXPECT_EQ(clock.mode(), ClockMode::Virtual);
  EXPECT_EQ(clock.nowMicros(), 0);
  for (int i = 0; i < 3; ++i) clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), 3 * Clock::FETCH_MICROS);
  EXPECT_EQ(Clock::FETCH_MICROS, 10);
  clock.jumpTo(1000);
  EXPECT_EQ(clock.nowMicros(), 1000);
  clock.jumpTo(500);  // never backwards
  EXPECT_EQ(clock.nowMicros(), 1000);
  clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), 1010);
}

TEST(PlatformClock, TimeOfDayMovesInWholeTicks) {
  // The first tick ends 65536 / 1193180 s = 54925.49 µs after midnight.
  const struct {
    int64_t micros;
    double seconds;
  } cases[] = {
      {0, 0.0},
      {54925, 0.0},
      {54926, SECONDS_PER_TICK},
      {1'000'000, 18 * SECONDS_PER_TICK},  // 18.2 ticks have passed
      {10'000'000, 182 * SECONDS_PER_TICK},
  };
  for (const auto& c : cases) {
    Clock clock = virtualClock(0);
    clock.jumpTo(c.micros);
    EXPECT_NEAR(clock.timeOfDaySeconds(), c.seconds, 1e-6) << c.micros;
    EXPECT_NEAR(clock.steadySeconds(), c.seconds, 1e-9) << c.micros;
  }
  // Anywhere in the day the value is a whole number of ticks, at most one tick behind.
  for (const int64_t micros : {3'600'123'456LL, 45'296'000'000LL, 86'399'999'999LL}) {
    Clock clock = virtualClock(0);
    clock.jumpTo(micros);
    const double seconds = double(micros) / 1e6;
    const double steady = clock.steadySeconds();
    EXPECT_LE(steady, seconds) << micros;
    EXPECT_GT(steady, seconds - SECONDS_PER_TICK) << micros;
    const double ticks = steady * TICKS_PER_SECOND;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << micros;
    EXPECT_NEAR(clock.timeOfDaySeconds(), steady, 0.01) << micros;  // float precision
  }
}

TEST(PlatformClock, StartsAtTheGivenSecondOfDay) {
  const int start = 12 * 3600 + 34 * 60 + 56;
  Clock clock = virtualClock(start, {1999, 1, 5});
  EXPECT_LE(clock.timeOfDaySeconds(), float(start));
  EXPECT_GT(clock.timeOfDaySeconds(), float(start - SECONDS_PER_TICK));
  EXPECT_NEAR(clock.steadySeconds(), start, SECONDS_PER_TICK);
  clock.jumpTo(500'000);
  EXPECT_EQ(clock.timeText(), "12:34:56");
  EXPECT_EQ(clock.dateText(), "01-05-1999");
  clock.jumpTo(3'600'000'000LL + 4 * 60'000'000LL + 4'500'000);
  EXPECT_EQ(clock.timeText(), "13:39:00");

  Clock early = virtualClock(3 * 3600 + 2 * 60 + 1, {2024, 11, 9});
  early.jumpTo(500'000);
  EXPECT_EQ(early.timeText(), "03:02:01");
  EXPECT_EQ(early.dateText(), "11-09-2024");
}

TEST(PlatformClock, MidnightStartsTheNextDay) {
  const struct {
    CalendarDate start;
    const char* before;
    const char* after;
  } cases[] = {
      {{2000, 2, 28}, "02-28-2000", "02-29-2000"},  // leap year
      {{2000, 2, 29}, "02-29-2000", "03-01-2000"},
      {{1900, 2, 28}, "02-28-1900", "03-01-1900"},  // no leap day in 1900
      {{2001, 4, 30}, "04-30-2001", "05-01-2001"},
      {{1999, 12, 31}, "12-31-1999", "01-01-2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Clock clock = virtualClock(LAST_SECOND_OF_DAY, c.start);
    clock.jumpTo(500'000);
    EXPECT_EQ(clock.timeText(), "23:59:59");
    EXPECT_EQ(clock.dateText(), c.before);
    const double steadyBefore = clock.steadySeconds();
    clock.jumpTo(1'500'000);
    EXPECT_EQ(clock.timeText(), "00:00:00");
    EXPECT_EQ(clock.dateText(), c.after);
    EXPECT_NEAR(clock.timeOfDaySeconds(), 0.5, SECONDS_PER_TICK);
    EXPECT_NEAR(clock.steadySeconds(), 86400.5, SECONDS_PER_TICK);
    EXPECT_GT(clock.steadySeconds(), steadyBefore);
  }
  Clock later = virtualClock(LAST_SECOND_OF_DAY, {2000, 2, 27});
  later.jumpTo(3 * 86'400'000'000LL);
  EXPECT_EQ(later.dateText(), "03-01-2000");
}

TEST(PlatformClock, SteadySecondsKeepGrowingThroughMidnight) {
  Clock clock = virtualClock(LAST_SECOND_OF_DAY);
  double previous = clock.steadySeconds();
  bool restarted = false;
  for (int64_t micros = 1000; micros <= 3'000'000; micros += 1000) {
    clock.jumpTo(micros);
    const double steady = clock.steadySeconds();
    EXPECT_GE(steady, previous) << micros;
    EXPECT_LE(steady - previous, SECONDS_PER_TICK + 1e-9) << micros;
    if (clock.timeOfDaySeconds() < 1.0f) restarted = true;
    previous = steady;
  }
  EXPECT_TRUE(restarted);
  EXPECT_NEAR(previous, 86402.0, SECONDS_PER_TICK);
}

TEST(PlatformClock, FindsTheFirstMicrosecondPastASteadyValue) {
  const int starts[] = {0, 45'296, LAST_SECOND_OF_DAY};
  for (const int start : starts) {
    const double now = steadyAt(start, 0);
    const double values[] = {
        now,                        // the current tick: wait for the next one
        now + 0.5,
        steadyAt(start, 1'000'000),  // exactly a tick value
        steadyAt(start, 1'000'000) + 1e-9,
        86'399.9999,  // within the day's last, short tick
        86'400.0,     // the next midnight itself
        86'400.0 - 1e-9,
        86'400.0 + 5.3,
        2 * 86'400.0 + 1.0,
    };
    for (const double value : values) {
      SCOPED_TRACE(testing::Message() << "start " << start << " value " << value);
      const int64_t micros = virtualClock(start).microsWhenSteadyExceeds(value);
      ASSERT_GT(micros, 0);
      ASSERT_NE(micros, Clock::NEVER);
      EXPECT_GT(steadyAt(start, micros), value);
      EXPECT_LE(steadyAt(start, micros - 1), value);
    }
  }
}

TEST(PlatformClock, WaitsThatCannotEndOrHaveEnded) {
  Clock clock = virtualClock(1000);
  EXPECT_EQ(clock.microsWhenSteadyExceeds(std::numeric_limits<double>::infinity()), Clock::NEVER);
  // A value already passed: the answer is not in the future.
  EXPECT_LE(clock.microsWhenSteadyExceeds(-5.0), clock.nowMicros());
  EXPECT_LE(clock.microsWhenSteadyExceeds(10.0), clock.nowMicros());
}

// --- VideoAdapter ----------------------------------------------------------------

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string fullRow(char first) {
  std::string row;
  for (int i = 0; i < 80; ++i) row.push_back(char(first + i % 26));
  return row;
}

class PlatformDisplay : public ::testing::Test {
 protected:
  void expectCursor(int row, int column) {
    EXPECT_EQ(display.cursorRow(), row);
    EXPECT_EQ(display.cursorColumn(), column);
  }
  // Writes "row N" at the start of every row.
  void labelRows() {
    for (int row = 1; row <= 25; ++row) {
      ASSERT_TRUE(display.locate(row, 1));
      display.write("row " + std::to_string(row));
    }
  }

  VideoAdapter display;
};

TEST_F(PlatformDisplay, StartsAsABlankTextScreen) {
  display.selectTextMode();
  EXPECT_EQ(display.textRows(), 25);
  EXPECT_EQ(display.textColumns(), 80);
  expectCursor(1, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(display.rowText(row), std::string(80, ' '));
}

TEST_F(PlatformDisplay, WritesAtTheCursor) {
  ASSERT_TRUE(display.locate(3, 10));
  display.write("HELLO");
  expectCursor(3, 15);
  display.write("!");
  EXPECT_EQ(display.rowText(3), std::string(9, ' ') + "HELLO!" + std::string(65, ' '));
  display.newLine();
  expectCursor(4, 1);
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(4)), "x");
}

TEST_F(PlatformDisplay, AFullRowThenNewLineLeavesNoBlankRow) {
  display.write(fullRow('A'));
  expectCursor(1, 80);  // the wrap waits for the next character
  display.newLine();
  expectCursor(2, 1);
  display.write("next");
  EXPECT_EQ(display.rowText(1), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(2)), "next");
  EXPECT_EQ(trimmed(display.rowText(3)), "");
}

TEST_F(PlatformDisplay, WritingPastTheLastColumnWraps) {
  ASSERT_TRUE(display.locate(1, 79));
  display.write("abcd");
  EXPECT_EQ(display.rowText(1).substr(78), "ab");
  EXPECT_EQ(trimmed(display.rowText(2)), "cd");
  expectCursor(2, 3);

  display.clearScreen();
  display.write(fullRow('a') + fullRow('A') + "z");
  EXPECT_EQ(display.rowText(1), fullRow('a'));
  EXPECT_EQ(display.rowText(2), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(3)), "z");
}

TEST_F(PlatformDisplay, LocateDropsAPendingWrap) {
  display.write(fullRow('A'));
  ASSERT_TRUE(display.locate(5, 5));
  display.write("q");
  EXPECT_EQ(trimmed(display.rowText(5)), "    q");
  EXPECT_EQ(trimmed(display.rowText(2)), "");
  EXPECT_EQ(trimmed(display.rowText(6)), "");
}

TEST_F(PlatformDisplay, EraseBackTakesBackTheLastCharacterPrinted) {
  ASSERT_TRUE(display.locate(3, 1));
  display.write("abc");
  display.eraseBack();
  EXPECT_EQ(trimmed(display.rowText(3)), "ab");
  expectCursor(3, 3);

  // In the first column it goes back to the end of the row above.
  ASSERT_TRUE(display.locate(1, 1));
  display.write(fullRow('A'));
  ASSERT_TRUE(display.locate(2, 1));
  display.eraseBack();
  EXPECT_EQ(trimmed(display.rowText(1)), fullRow('A').substr(0, 79));
  expectCursor(1, 80);

  // A character just printed in the last column is the one under the cursor,
  // and what follows is printed there instead of wrapping.
  ASSERT_TRUE(display.locate(4, 1));
  display.write(fullRow('A'));
  display.eraseBack();
  expectCursor(4, 80);
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(4)), fullRow('A').substr(0, 79) + "x");
  EXPECT_EQ(trimmed(display.rowText(5)), "");

  // At the top left there is nothing to take back.
  ASSERT_TRUE(display.locate(1, 1));
  const std::uint64_t generation = display.generation();
  display.eraseBack();
  expectCursor(1, 1);
  EXPECT_EQ(display.generation(), generation);
  EXPECT_EQ(display.rowText(1)[0], 'A');
}

TEST_F(PlatformDisplay, NewLineOnTheLastRowScrolls) {
  display.setForeground(12);
  labelRows();
  display.setForeground(7);
  ASSERT_TRUE(display.locate(25, 20));
  display.newLine();
  expectCursor(25, 1);
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(trimmed(display.rowText(24)), "row 25");
  EXPECT_EQ(trimmed(display.rowText(25)), "");
  EXPECT_EQ(display.attributeAt(1, 1), 12);  // colours move with the text
  EXPECT_EQ(display.attributeAt(25, 1), 7);
}

TEST_F(PlatformDisplay, AFullLastRowScrollsOnlyWhenMoreFollows) {
  labelRows();
  ASSERT_TRUE(display.locate(25, 1));
  display.write(fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(1)), "row 1");  // nothing scrolled yet
  display.write("z");
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(display.rowText(24), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(25)), "z");
  expectCursor(25, 2);

  // A full last row and a line end scroll once, not twice.
  display.clearScreen();
  labelRows();
  ASSERT_TRUE(display.locate(25, 1));
  display.write(fullRow('a'));
  display.newLine();
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(display.rowText(24), fullRow('a'));
  EXPECT_EQ(trimmed(display.rowText(25)), "");
  expectCursor(25, 1);
}

TEST_F(PlatformDisplay, LocateOutsideTheScreenIsRefused) {
  ASSERT_TRUE(display.locate(7, 9));
  const std::pair<int, int> outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {0, 0}};
  for (const auto& [row, column] : outside) {
    EXPECT_FALSE(display.locate(row, column)) << row << "," << column;
    expectCursor(7, 9);
  }
  EXPECT_TRUE(display.locate(25, 80));
  expectCursor(25, 80);
  EXPECT_TRUE(display.locate(1, 1));
  expectCursor(1, 1);
}

TEST_F(PlatformDisplay, ClearScreenBlanksAndHomes) {
  labelRows();
  ASSERT_TRUE(display.locate(10, 1));
  display.write(fullRow('A'));  // leaves a wrap pending
  display.clearScreen();
  expectCursor(1, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(display.rowText(row), std::string(80, ' '));
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(1)), "x");
  expectCursor(1, 2);
}

TEST_F(PlatformDisplay, ColoursAreRecordedPerCell) {
  display.setForeground(12);
  display.write("R");
  display.setForeground(0x1A);  // only the low four bits are a foreground
  EXPECT_EQ(display.foreground(), 10);
  display.write("G");
  EXPECT_EQ(display.attributeAt(1, 1), 12);
  EXPECT_EQ(display.attributeAt(1, 2), 10);
  EXPECT_EQ(display.attributeAt(1, 3), VideoAdapter::DEFAULT_FOREGROUND);
  EXPECT_EQ(display.attributeAt(25, 80), VideoAdapter::DEFAULT_FOREGROUND);
  // Writing over a cell replaces its colour.
  ASSERT_TRUE(display.locate(1, 1));
  display.setForeground(3);
  display.write("B");
  EXPECT_EQ(display.attributeAt(1, 1), 3);
  EXPECT_EQ(display.rowText(1).substr(0, 2), "BG");
}

// --- Port bus ---------------------------------------------------------------

// Records what it is sent and answers reads with the port's low byte mixed
// with its own mark, so that the answering device can be told apart.
TEST(PlatformMemory, SegmentOffsetAddressesWrapAtOneMegabyte) {
  struct Case {
    SegmentOffset address;
    std::uint32_t linear;
  };
  for (const Case& test : std::initializer_list<Case>{
           {{0x0000, 0x0000}, 0x00000},
           {{0x1234, 0x0010}, 0x12350},
           {{0x0001, 0xFFFF}, 0x1000F},  // the offset carries into the next paragraph
           {{0xF000, 0xFFFE}, 0xFFFFE},  // the BIOS model byte
           {{0xFFFF, 0x000F}, 0xFFFFF},
           {{0xFFFF, 0x0010}, 0x00000},  // one past the top wraps to 0
           {{0xFFFF, 0xFFFF}, 0x0FFEF},
       }) {
    EXPECT_EQ(Memory::linear(test.address), test.linear)
        << std::hex << test.address.segment << ':' << test.address.offset;
  }
}

TEST(PlatformMemory, ByteAccessesWrapAndStringWritesWrapInTheirSegment) {
  Memory memory;
  EXPECT_EQ(memory.read(0xFFFFF), 0);  // it starts all zero
  memory.write(0x100005, 7);
  EXPECT_EQ(memory.read(5), 7);
  EXPECT_EQ(memory.read(0x100005), 7);

  const std::uint8_t bytes[] = {1, 2, 3};
  // At the top of memory: FFFF:000E and 000F, then FFFF:0010 is address 0.
  memory.writeFrom({0xFFFF, 0x000E}, bytes);
  EXPECT_EQ(memory.read(0xFFFFE), 1);
  EXPECT_EQ(memory.read(0xFFFFF), 2);
  EXPECT_EQ(memory.read(0x00000), 3);
  // At the end of a segment the offset wraps to 0 of the same segment, not into the next.
  memory.writeFrom({0x3000, 0xFFFF}, bytes);
  EXPECT_EQ(memory.read(0x3FFFF), 1);
  EXPECT_EQ(memory.read(0x30000), 2);
  EXPECT_EQ(memory.read(0x30001), 3);
  EXPECT_EQ(memory.read(0x40000), 0);
}

TEST(PlatformMemory, BlocksLieWhollyInsideTheMegabyte) {
  Memory memory;
  const std::span<std::uint8_t> inside = memory.block(0x12340, 16);
  ASSERT_EQ(inside.size(), 16u);
  inside[15] = 9;
  EXPECT_EQ(memory.read(0x1234F), 9);  // a block is the memory itself, not a copy

  EXPECT_EQ(memory.block(0xFFFF0, 16).size(), 16u);  // up to the last byte
  EXPECT_EQ(memory.block(0, Memory::BYTES).size(), Memory::BYTES);
  EXPECT_TRUE(memory.block(0xFFFF1, 16).empty());  // one byte too far
  EXPECT_TRUE(memory.block(Memory::BYTES + 1, 0).empty());
  EXPECT_TRUE(memory.block(0x10, std::size_t(-1)).empty());  // no overflow in the check
  const Memory& readOnly = memory;
  EXPECT_EQ(readOnly.block(0x1234F, 1)[0], 9);
  EXPECT_TRUE(readOnly.block(0xFFFFF, 2).empty());
}

std::vector<std::uint16_t> wordsOf(const RegisterBlock& registers) {
  return {registers.ax, registers.bx, registers.cx, registers.dx, registers.bp,
          registers.si, registers.di, registers.flags, registers.ds, registers.es};
}

TEST(PlatformMouseDriver, ServesInterrupt33hInTheRegisterBlock) {
  MouseDevice device;
  MouseDriver driver(device);
  device.buttons = 2;
  RegisterBlock passed;
  passed.bx = 0x1111;
  passed.cx = 40;
  passed.dx = 0xFFF0;  // -16
  passed.si = 0x5555;
  passed.di = 0x6666;
  passed.es = 0x7777;

  // Show, hide, set position, the two ranges, and numbers the driver does
  // not know: none hands anything back, so every register stays as passed.
  for (const std::uint16_t function : {1, 2, 4, 7, 8, 0, 5, 0x21}) {
    RegisterBlock registers = passed;
    registers.ax = function;
    driver.call(registers);
    RegisterBlock expected = passed;
    expected.ax = function;
    EXPECT_EQ(wordsOf(registers), wordsOf(expected)) << function;
  }

  // Function 4 put the pointer at (40, 0), -16 being above the screen; the
  // ranges now run from -16 to 40 on both axes.
  RegisterBlock registers = passed;
  registers.ax = 3;
  driver.call(registers);
  RegisterBlock expected = passed;
  expected.ax = 3;
  expected.bx = 2;
  expected.cx = 40;
  expected.dx = 0;
  EXPECT_EQ(wordsOf(registers), wordsOf(expected));
  EXPECT_EQ(driver.rangeY1(), -16);
  EXPECT_EQ(driver.rangeX2(), 40);
}

TEST(PlatformOutsideInput, KeysAndTypedTextQueueInTheOrderTheyCame) {
  Keyboard keyboard;
  MouseDevice device;
  MouseDriver driver(device);
  OutsideInput input(keyboard, driver, device);
  input.pressKey({0, 0x3B});  // F1
  input.typeText("a\xE1");
  input.pressKey({key_code::ENTER, 0x1C});
  input.typeText("");
  std::string taken;
  while (keyboard.hasKey()) taken += keyboard.takeKey();
  EXPECT_EQ(taken, std::string("\0\x3B" "a\xE1\r", 5));
}

TEST(PlatformOutsideInput, MouseMovesAndButtonsReachDriverAndDevice) {
  Keyboard keyboard;
  MouseDevice device;
  MouseDriver driver(device);
  OutsideInput input(keyboard, driver, device);
  // A 320 × 200 mode: the driver counts x from 0 to 639.
  driver.standardModeSet({320, 200, 640, 200, 1});

  input.mouseOverScreenPixel(100, 50);
  EXPECT_EQ(driver.x(), 200);
  EXPECT_EQ(driver.y(), 50);
  input.mouseAt(700, 10, 2);  // past the range: the driver keeps it inside
  EXPECT_EQ(driver.x(), 639);
  EXPECT_EQ(device.buttons, 2);

  input.pressMouseButtons(1);
  input.pressMouseButtons(4);
  EXPECT_EQ(device.buttons, 7);
  input.releaseMouseButtons(2);
  input.releaseMouseButtons(0);  // a button the PC has no bit for
  EXPECT_EQ(device.buttons, 5);
  input.mouseAt(0, 0, 0);  // a scripted state replaces all buttons
  EXPECT_EQ(device.buttons, 0);
}

class RecordingDevice : public PortDevice {
 public:
  explicit RecordingDevice(std::uint8_t mark) : mark(mark) {}
  void writePort(std::uint16_t port, std::uint8_t value) override {
    writes.emplace_back(port, value);
  }
  std::uint8_t readPort(std::uint16_t port) override { return std::uint8_t(port ^ mark); }

  std::uint8_t mark;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

TEST(PlatformPortBus, OnlyClaimedPortsReachADevice) {
  PortBus bus;
  RecordingDevice dac(0x5A), top(0x33);
  bus.write(0x3C8, 1);  // before any device: ignored
  EXPECT_EQ(bus.read(0x3C8), 0xFF);

  bus.attach(0x3C8, 2, dac);
  bus.attach(0xFFFF, 1, top);
  bus.write(0x3C7, 2);
  bus.write(0x3C8, 3);
  bus.write(0x3C9, 4);
  bus.write(0x3CA, 5);
  bus.write(0xFFFF, 6);
  bus.write(0x0000, 7);
  using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
  EXPECT_EQ(dac.writes, (Writes{{0x3C8, 3}, {0x3C9, 4}}));
  EXPECT_EQ(top.writes, (Writes{{0xFFFF, 6}}));

  EXPECT_EQ(bus.read(0x3C7), 0xFF);
  EXPECT_EQ(bus.read(0x3C8), 0xC8 ^ 0x5A);
  EXPECT_EQ(bus.read(0x3C9), 0xC9 ^ 0x5A);
  EXPECT_EQ(bus.read(0x3CA), 0xFF);
  EXPECT_EQ(bus.read(0xFFFF), 0xFF ^ 0x33);
  EXPECT_EQ(bus.read(0x0000), 0xFF);
}

}  // namespace
}  // namespace kemt

// The window manager: dragging with the dotted outline, the close-box scan,
// the repair pass and "DOREPAIR", run as programs with scripted mouse
// events, and the step itself driven directly on a machine that has not started.
#include "tests/support/program_run.h"

#include "gfx/primitives.h"
#include "gui/window_manager.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/error_context.h"
#include "kernel/dispatch.h"

namespace kemt::testing {
namespace {

constexpr int BACKGROUND = 3;

class WindowManagerTest : public ProgramRun {
 protected:
  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  std::vector<int> screen() {
    std::vector<int> colours;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) colours.push_back(pixel(x, y));
    }
    return colours;
  }

  // The first program: a mode 12 screen in the background colour, its own
  // window drawn in the style given, then a loop; its repair section counts
  // the repairs in cell 300 and ends the run when the count reaches `endAfter`.
  static std::string desktop(std::string_view style, std::string_view window,
                             std::vector<std::string_view> before = {}, int endAfter = 1) {
    std::string text = programOf({"INITSCREEN", "12", "WINSTYLE", style, "LINEBF", "-2000", "-2000",
                                  "2000", "2000", std::to_string(BACKGROUND)});
    text += window;
    for (const std::string_view line : before) text += std::string(line) + "\r\n";
    text += programOf({"LOOP", "GOTO", "loop", "REPAIR", "FROMRAM", "300", "VAR1", "CALC", "VAR1",
                       "+", "1", "TORAM", "300", "VAR1", "IF>THEN", "VAR1", std::to_string(endAfter - 1),
                       "END", "ENDIF", "GOTO", "loop"});
    return text;
  }
  // A program that draws its window and waits in a loop; its repair
  // section redraws the window and goes back to the loop.
  static std::string child(std::string_view window, std::vector<std::string_view> before = {}) {
    std::string text = std::string(window);
    for (const std::string_view line : before) text += std::string(line) + "\r\n";
    return text + programOf({"REWIN", "LOOP", "GOTO", "loop", "REPAIR", "REWIN", "GOTO", "loop"});
  }
  static std::string window(int x1, int y1, int x2, int y2) {
    return programOf({"WIN", std::to_string(x1), std::to_string(y1), std::to_string(x2), std::to_string(y2)});
  }
};

TEST_F(WindowManagerTest, DragMovesTheWindowAndAsksForARepair) {
  const std::string program = desktop("2", window(100, 50, 299, 199) + programOf({"REWIN"}));
  const std::string drag =
      "0 key SPACE\n1 mouse 150 55 left\n2 mouse 200 100 left\n3 mouse 250 155 left\n4 mouse 250 155\n";
  ASSERT_EQ(run(program, "OS.OS", drag).reason, EndReason::End) << errorText();
  const Slot& dragged = slot(1);
  EXPECT_EQ((std::array{dragged.winX1, dragged.winY1, dragged.winX2, dragged.winY2}),
            (std::array<std::int16_t, 4>{200, 150, 399, 299}));
  EXPECT_EQ(machine().dataCells.ramCells[300], 1);  // the repair section ran once
  EXPECT_FALSE(machine().repairFlag);
  EXPECT_TRUE(machine().pc.mouseDriver.visible());
  EXPECT_NEAR(double(machine().pc.clock.nowMicros()) / 1e6, 4.0, 0.01);

  // Against the same run without a drag, only the last outline differs:
  // every outline before it was restored, and the window's contents stay.
  const std::vector<int> dropped = screen();
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n", 1).reason, EndReason::Until);
  const std::vector<int> undisturbed = screen();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool onOutline = ((x == 200 || x == 399) && y >= 150 && y <= 299) ||
                             ((y == 150 || y == 299) && x >= 200 && x <= 399);
      const std::size_t at = std::size_t(y) * 640 + std::size_t(x);
      if (!onOutline) {
        ASSERT_EQ(dropped[at], undisturbed[at]) << x << "," << y;
      } else {
        // Light and dark in turn from the top-left corner; the corners are light.
        const bool corner = (x == 200 || x == 399) && (y == 150 || y == 299);
        const int along = y == 150 || y == 299 ? x - 200 : y - 150;
        ASSERT_EQ(dropped[at], corner || along % 2 == 0 ? 15 : 0) << x << "," << y;
      }
    }
  }
}

TEST_F(WindowManagerTest, DragWaitsForTheMouseOnTheVirtualClock) {
  const std::string program = desktop("2", window(100, 50, 299, 199));
  // Held with no event left: nothing can ever end the drag.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n1 mouse 150 55 left\n").reason, EndReason::Idle);
  EXPECT_NEAR(double(machine().pc.clock.nowMicros()) / 1e6, 1.0, 0.01);
  EXPECT_FALSE(machine().pc.mouseDriver.visible());
  const std::int64_t commandsBeforeThePress = machine().commandsFetched;
  // Time jumps from one event to the next; --until stops it in between.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n1 mouse 150 55 left\n9 mouse 150 55\n", 5).reason,
            EndReason::Until);
  EXPECT_NEAR(double(machine().pc.clock.nowMicros()) / 1e6, 5.0, 1e-6);
  EXPECT_EQ(machine().commandsFetched, commandsBeforeThePress);  // no command ran while it waited
}

TEST_F(WindowManagerTest, FirstPassDrawsTheOutlineWithoutAMove) {
  // The window reaches off the screen's top-left corner; outline pixels off
  // the screen are neither read nor written. Pressed and released without
  // moving, the first pass still sees a change against the 0, 0 that hiding
  // the pointer left, and draws the outline. At screen (0, 0) itself no drag
  // starts: the free slots' windows of 0, 0, 0, 0 cover that point.
  const std::string program = desktop("2", window(-10, -1, 189, 149));
  for (const auto& [x, dragged] : {std::pair{1, true}, std::pair{0, false}}) {
    const std::string press = "0 key SPACE\n1 mouse " + std::to_string(x) + " 0 left\n2 mouse " +
                              std::to_string(x) + " 0\n";
    const EndReason end = run(program, "OS.OS", press, 3).reason;
    EXPECT_EQ(end, dragged ? EndReason::End : EndReason::Until) << x;
    EXPECT_EQ(slot(1).winX1, -10) << x;  // the pointer never moved: the window stays
    EXPECT_EQ(machine().dataCells.ramCells[300], dragged ? 1 : 0) << x;
    EXPECT_EQ(pixel(189, 0), dragged ? 0 : BACKGROUND) << x;
    EXPECT_EQ(pixel(189, 1), dragged ? 15 : BACKGROUND) << x;
    EXPECT_EQ(pixel(0, 149), dragged ? 15 : BACKGROUND) << x;
    EXPECT_EQ(pixel(1, 149), dragged ? 0 : BACKGROUND) << x;
    EXPECT_EQ(pixel(189, 149), dragged ? 15 : BACKGROUND) << x;
  }
}

TEST_F(WindowManagerTest, WindowsLargerThanAThousandPixelsCanBeDragged) {
  std::string program = desktop("2", window(0, 0, 1199, 1099));
  program.replace(program.find("\r\n12\r\n"), 6, "\r\n18\r\n");
  const std::string drag = "0 key SPACE\n1 mouse 100 5 left\n2 mouse 130 45 left\n3 mouse 130 45\n";
  ASSERT_EQ(run(program, "OS.OS", drag).reason, EndReason::End) << errorText();
  EXPECT_EQ(slot(1).winX1, 30);
  EXPECT_EQ(slot(1).winY2, 1139);
  EXPECT_EQ(pixel(30, 500), 15);  // the outline's left edge, its bottom off the screen
  EXPECT_EQ(pixel(30, 501), 0);
  EXPECT_EQ(pixel(0, 500), BACKGROUND);  // the first outline restored
  EXPECT_EQ(pixel(1199, 500), BACKGROUND);
}

TEST_F(WindowManagerTest, OnlyTheFrontWindowsTitleStripStartsADrag) {
  struct Case {
    const char* what;
    std::string second;  // the program in slot 2
    int pressX, pressY;
    std::array<std::int16_t, 2> firstAt, secondAt;  // where the windows end up
  };
  const std::vector<Case> cases = {
      {"slot 1's strip, uncovered", child(window(300, 200, 499, 349)), 150, 55, {150, 95}, {300, 200}},
      {"slot 1's strip under slot 2's window", child(window(140, 40, 339, 189)), 150, 55,
       {100, 50}, {140, 40}},
      {"slot 2's strip at window x 10: a drag, not a close", child(window(300, 200, 499, 349)), 310,
       205, {100, 50}, {350, 245}},
      {"a fixed window", child(window(300, 200, 499, 349), {"MOVE=0"}), 310, 205, {100, 50}, {300, 200}},
  };
  for (const Case& c : cases) {
    writeFile("second.os", c.second);
    const std::string program =
        desktop("2", window(100, 50, 299, 199) + programOf({"REWIN", "KEXEXEC", "second.os"}), {}, 2);
    const std::string press = "0 key SPACE\n1 mouse " + std::to_string(c.pressX) + " " +
                              std::to_string(c.pressY) + " left\n2 mouse " + std::to_string(c.pressX + 50) +
                              " " + std::to_string(c.pressY + 45) + " left\n3 mouse " +
                              std::to_string(c.pressX + 50) + " " + std::to_string(c.pressY + 45) + "\n";
    run(program, "OS.OS", press, 5);
    EXPECT_EQ((std::array{slot(1).winX1, slot(1).winY1}), c.firstAt) << c.what;
    EXPECT_EQ((std::array{slot(2).winX1, slot(2).winY1}), c.secondAt) << c.what;
    EXPECT_TRUE(slot(2).running) << c.what;
  }
}

TEST_F(WindowManagerTest, CloseBoxInTheFlatStyleClosesWhileTheButtonIsDown) {
  // Two windows at the same place: the front one's program closes first, and
  // then, the button still down, the one that shows under the pointer.
  writeFile("second.os", child(window(300, 200, 499, 349)));
  const std::string program =
      desktop("2", window(0, 0, 99, 99), {"KEXEXEC", "second.os", "KEXEXEC", "second.os"}, 99);
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n1 mouse 305 205 left\n", 3).reason, EndReason::Until);
  EXPECT_FALSE(slot(2).running);
  EXPECT_FALSE(slot(3).running);
  EXPECT_EQ(slot(2).winX2, 0);  // reset as "CLOSE" resets
  EXPECT_TRUE(slot(1).running);
  EXPECT_GE(machine().dataCells.ramCells[300], 1);
}

TEST_F(WindowManagerTest, CloseBoxInTheRaisedStyleWaitsForTheRelease) {
  writeFile("second.os", child(window(300, 200, 499, 349)));
  const std::string program =
      desktop("1", window(0, 0, 99, 99), {"KEXEXEC", "second.os", "KEXEXEC", "second.os"}, 99);

  // Held with no event left: the run ends waiting, the front box drawn pressed.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n1 mouse 305 205 left\n").reason, EndReason::Idle);
  EXPECT_TRUE(slot(3).running);
  EXPECT_EQ(pixel(307, 210), 15);  // lit at the bottom and right
  EXPECT_EQ(pixel(310, 207), 15);
  EXPECT_EQ(pixel(307, 204), 8);  // in shadow at the top and left
  EXPECT_EQ(pixel(304, 207), 8);

  // Released elsewhere: only the front program closes.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n1 mouse 305 205 left\n2 mouse 600 400\n", 4).reason,
            EndReason::Until);
  EXPECT_TRUE(slot(2).running);
  EXPECT_FALSE(slot(3).running);
  EXPECT_EQ(slot(3).fileName, "");
}

TEST_F(WindowManagerTest, SomeCloseBoxesNeverClose) {
  struct Case {
    const char* what;
    std::vector<std::string_view> started;  // lines after slot 1's window
    int pressX, pressY;
  };
  writeFile("fixed.os", child(window(300, 200, 499, 349), {"MOVE=0"}));
  writeFile("second.os", child(window(300, 200, 499, 349)));
  const Case cases[] = {
      {"slot 1 alone: no scan at all", {}, 5, 5},
      {"slot 1's box while others run", {"KEXEXEC", "second.os"}, 5, 5},
      {"a fixed window", {"KEXEXEC", "fixed.os"}, 305, 205},
  };
  for (const Case& c : cases) {
    const std::string program = desktop("2", window(0, 0, 99, 99), c.started);
    run(program, "OS.OS", "0 key SPACE\n1 mouse " + std::to_string(c.pressX) + " " +
                              std::to_string(c.pressY) + " left\n", 3);
    EXPECT_TRUE(slot(1).running) << c.what;
    if (!c.started.empty()) {
      EXPECT_TRUE(slot(2).running) << c.what;
    }
    EXPECT_EQ(machine().dataCells.ramCells[300], 0) << c.what;  // nothing closed, nothing repaired
  }
}

TEST_F(WindowManagerTest, KeysTypedDuringADragAreDropped) {
  // The program spends its time waiting for the key 5; it would take one
  // that the drag left in the buffer.
  const std::string program =
      programOf({"INITSCREEN", "12", "WIN", "100", "50", "299", "199", "LOOP", "KEYWAIT", "5", "got",
                 "ENDKEYWAIT", "GOTO", "loop", "GOT", "TORAM", "301", "1", "GOTO", "loop", "REPAIR",
                 "GOTO", "loop"});
  const std::string drag = "0 key SPACE\n1 mouse 150 55 left\n1.5 key 5\n1.6 text 55555555\n2 mouse 160 60\n";
  run(program, "OS.OS", drag, 3);
  EXPECT_EQ(machine().dataCells.ramCells[301], 0);
  EXPECT_EQ(slot(1).winX1, 110);
  // The same key after the drag reaches the program.
  run(program, "OS.OS", drag + "2.5 key 5\n", 3);
  EXPECT_EQ(machine().dataCells.ramCells[301], 1);
}

TEST_F(WindowManagerTest, DoRepairSendsEveryProgramToItsRepairSection) {
  writeFile("second.os", programOf({"DELAY", "1", "DOREPAIR", "LOOP", "GOTO", "loop", "REPAIR",
                                    "TORAM", "302", "2", "LOOP2", "GOTO", "loop2"}));
  const std::string program =
      programOf({"KEXEXEC", "second.os", "LOOP", "GOTO", "loop", "REPAIR", "TORAM", "303", "1", "END"});
  ASSERT_EQ(run(program).reason, EndReason::End) << errorText();
  EXPECT_EQ(machine().dataCells.ramCells[303], 1);
  EXPECT_EQ(machine().dataCells.ramCells[302], 2);  // the requesting program repaired itself too
}

TEST_F(WindowManagerTest, RepairWithoutARepairLineIsFatal) {
  writeFile("second.os", programOf({"CLOSE"}));
  ASSERT_EQ(run(programOf({"KEXEXEC", "second.os", "LOOP", "GOTO", "loop"})).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), error_text::REPAIR);
  EXPECT_EQ(machine().curSlot, 1);
  EXPECT_EQ(screenRow(16).substr(0, 36), " at program: no. 1   filename: OS.OS");
}

// The window manager step driven directly, on a machine that has not started.
class WindowManagerStepTest : public ProgramRun {
 protected:
  Machine& start(std::string_view events = "") {
    SessionOptions options;
    options.currentDirectory = directory_;
    std::optional<EventScriptError> error;
    options.events = parseEventScript(events, error);
    bare_ = std::make_unique<Session>(std::move(options));
    Machine& machine = bare_->machine();
    machine.pc.setStandardMode(12);
    return machine;
  }
  static void load(Machine& machine, int number, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) text += std::string(line) + ProgramText::LINE_END;
    machine.slots[std::size_t(number)].programText = runnableProgramText(text);
    machine.setRunning(number, true);
  }
  static void place(Machine& machine, int number, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                    std::int16_t y2) {
    Slot& slot = machine.slots[std::size_t(number)];
    slot.winX1 = x1, slot.winY1 = y1, slot.winX2 = x2, slot.winY2 = y2;
  }
  static void press(Machine& machine, int x, int y) {
    machine.pc.mouseDriver.pointerMoved(x, y);
    machine.pc.mouseDevice.buttons = 1;
  }

  std::unique_ptr<Session> bare_;
};

TEST_F(WindowManagerStepTest, TitleStripCountsOnlyForTheSlotThatRanLast) {
  Machine& machine = start("1 mouse 160 60 left\n2 mouse 160 60\n");
  load(machine, 1, {"REPAIR"});
  load(machine, 2, {"REPAIR"});
  place(machine, 1, 100, 50, 299, 199);
  place(machine, 2, 400, 300, 599, 449);
  press(machine, 150, 55);
  windowManagerStep(machine, 2);
  EXPECT_EQ(machine.slots[1].winX1, 100);  // no drag after a step of slot 2
  EXPECT_FALSE(machine.repairFlag);        // and the close-box scan found nothing
  windowManagerStep(machine, 1);  // after a step of slot 1: the drag
  EXPECT_EQ(machine.slots[1].winX1, 110);
  EXPECT_EQ(machine.slots[1].winY2, 204);
  EXPECT_TRUE(machine.repairFlag);
  windowManagerStep(machine, 1);  // the repair pass comes one step later
  EXPECT_FALSE(machine.repairFlag);
}

TEST_F(WindowManagerStepTest, RepairPassGoesInSlotOrder) {
  Machine& machine = start();
  load(machine, 1, {"A", "repair", "B", "REPAIR", "C"});
  load(machine, 3, {"REPAIR", "X"});
  load(machine, 20, {"Y", "Z", "Repair"});
  for (Slot& slot : machine.slots) slot.lineCounter = 7;
  machine.repairFlag = true;
  repairPass(machine);
  EXPECT_EQ(machine.slots[1].nextLine, 2u);  // the first line that reads REPAIR in any case
  EXPECT_EQ(machine.slots[3].nextLine, 1u);
  EXPECT_EQ(machine.slots[20].nextLine, 3u);
  EXPECT_EQ(machine.slots[1].lineCounter, 0);
  EXPECT_EQ(machine.slots[2].lineCounter, 7);  // a free slot is left alone
  EXPECT_FALSE(machine.repairFlag);

  // A program without the line stops the pass at its slot.
  load(machine, 2, {"A", "B"});
  machine.slots[1].nextLine = 4;
  machine.slots[3].nextLine = 0;
  EXPECT_THROW(repairPass(machine), RuntimeError);
  EXPECT_EQ(machine.curSlot, 2);  // the program the fatal error screen names
  EXPECT_EQ(machine.errorContext.text(), error_text::REPAIR);
  EXPECT_EQ(machine.slots[1].nextLine, 2u);
  EXPECT_EQ(machine.slots[3].nextLine, 0u);
  EXPECT_TRUE(machine.slots[2].atEnd());
}

}  // namespace
}  // namespace kemt::testing

// The PC's one entry for input from outside: keys, typed text, mouse moves
// and buttons, and the hold that lets every program see each button change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/input/outside_input.h"

namespace kemt {
namespace {

// What a program polling the mouse sees.
struct Seen {
  int x, y;
  std::uint16_t buttons;
  // Field-by-field equality lets EXPECT_EQ compare single states and whole vectors of moves.
  bool operator==(const Seen&) const = default;
};

class RecordingWatcher final : public InputWatcher {
 public:
  void keyPressed(KeyStroke) override {}
  // A move carries no button state, so the third field is always 0 here, even while a button is
  // down.
  void mouseMoved(int driverX, int driverY) override { moves.push_back({driverX, driverY, 0}); }
  std::vector<Seen> moves;
};

// Gives each test a fresh machine on a virtual clock, which these tests move on with jumpTo alone.
// The hold is on from the start: only a test that wants changes at once turns it off.
class PlatformOutsideInput : public testing::Test {
 protected:
  // Mode 12's 640 × 480: driver coordinates are the screen's pixels.
  void SetUp() override { driver.standardModeSet(GRAPHICS_MODE); }
  static constexpr MouseConvention GRAPHICS_MODE{640, 480, 640, 480, 1};

  Seen seen() const { return {driver.x(), driver.y(), device.buttons}; }
  // Lets the time pass and the rounds end that held input waits for, and gives it.
  void holdEnds(OutsideInput& held) {
    for (int round = 1; round < OutsideInput::HOLD_ROUNDS; ++round) EXPECT_FALSE(held.roundEnded());
    clock.jumpTo(clock.nowMicros() + OutsideInput::SHORTEST_HOLD_MICROS);
    EXPECT_FALSE(held.giveHeld()) << "given before a whole round";
    EXPECT_TRUE(held.roundEnded());
    EXPECT_TRUE(held.giveHeld());
  }
  Seen afterHold() {
    holdEnds(input);
    return seen();
  }

  // Declaration order matters: driver refers to device, and input to all four members above it, so
  // each must be constructed before what uses it.
  Keyboard keyboard;
  MouseDevice device;
  MouseDriver driver{device};
  Clock clock{ClockMode::Virtual, 0, {}};
  OutsideInput input{keyboard, driver, device, clock};
};

TEST_F(PlatformOutsideInput, KeysAndTypedTextQueueInTheOrderTheyCame) {
  input.pressKey({0, 0x3B});  // F1
  input.typeText("a\xE1");
  input.pressKey({key_code::ENTER, 0x1C});
  input.typeText("");
  std::string taken;
  while (keyboard.hasKey()) taken += keyboard.takeKey();
  // The length 5 is given because the text starts with a zero byte, which would otherwise end it
  // at once. The literal is split so that the "a" is not read as a further hex digit of \x3B.
  EXPECT_EQ(taken, std::string("\0\x3B" "a\xE1\r", 5));
}

TEST_F(PlatformOutsideInput, MouseMovesAndButtonsReachDriverAndDevice) {
  input.holdButtons(ButtonHold::Off);  // every change at once, as a replay gives them
  // A 320 × 200 mode: the driver counts x from 0 to 639.
  driver.standardModeSet({320, 200, 640, 200, 1});

  // Screen pixels are scaled to driver units: x 100 of 320 becomes 200 of 640, while y stays 50
  // because both heights are 200.
  input.mouseOverScreenPixel(100, 50);
  EXPECT_EQ(driver.x(), 200);
  EXPECT_EQ(driver.y(), 50);
  input.mouseAt(700, 10, 2);  // past the range: the driver keeps it inside
  EXPECT_EQ(driver.x(), 639);
  EXPECT_EQ(device.buttons, 2);

  // Buttons are bits that add up: 2 is down already, so 1 and 4 make 7, and releasing 2 leaves 5.
  input.pressMouseButtons(1);
  input.pressMouseButtons(4);
  EXPECT_EQ(device.buttons, 7);
  input.releaseMouseButtons(2);
  input.releaseMouseButtons(0);  // a button the PC has no bit for
  EXPECT_EQ(device.buttons, 5);
  input.mouseAt(0, 0, 0);  // a scripted state replaces all buttons
  EXPECT_EQ(device.buttons, 0);
}

// Input that comes in one instant, and what the programs see at once and
// after each whole round that follows.
struct HoldCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work only on
  // the input passed in.
  void (*arrive)(OutsideInput& input);
  std::vector<Seen> seen;  // at once, then after each round
};

const HoldCase HOLD_CASES[] = {
    {"click", [](OutsideInput& in) { in.mouseAt(80, 40, 1); in.mouseAt(80, 40, 0); },
     {{80, 40, 1}, {80, 40, 0}}},
    {"click then a move away: the release lands where the button went up",
     [](OutsideInput& in) { in.mouseAt(80, 40, 1); in.mouseAt(80, 40, 0); in.moveMouse(200, 100); },
     {{80, 40, 1}, {80, 40, 0}, {200, 100, 0}}},
    {"double click", [](OutsideInput& in) {
       // No position is given here, so the pointer stays at 320, 100, where it stands after the
       // mode is set. The first press goes through at once and the other three changes take one
       // hold each.
       in.pressMouseButtons(1); in.releaseMouseButtons(1); in.pressMouseButtons(1); in.releaseMouseButtons(1);
     },
     {{320, 100, 1}, {320, 100, 0}, {320, 100, 1}, {320, 100, 0}}},
    {"a click, then a drag: the press lands where it was, the moves end in one seen with the button down",
     [](OutsideInput& in) {
       // The third call both moves and presses while a release is held. It becomes two steps,
       // first the move to 20, 20 with the button up, then the press there.
       in.mouseAt(10, 10, 1); in.mouseAt(10, 10, 0); in.mouseAt(20, 20, 1);
       // Seven moves with no button change between them merge into one step at the last position,
       // 90, 90.
       for (int x = 30; x <= 90; x += 10) in.moveMouse(x, x);
       in.mouseAt(90, 90, 0);
     },
     {{10, 10, 1}, {10, 10, 0}, {20, 20, 0}, {20, 20, 1}, {90, 90, 1}, {90, 90, 0}}},
    {"the right button held while the left clicks", [](OutsideInput& in) {
       // Only the left button's bit changes in the middle, so the states run 2, 3, 2, 0.
       in.pressMouseButtons(2); in.pressMouseButtons(1); in.releaseMouseButtons(1); in.releaseMouseButtons(2);
     },
     {{320, 100, 2}, {320, 100, 3}, {320, 100, 2}, {320, 100, 0}}},
    {"repeated states are no change", [](OutsideInput& in) {
       in.mouseAt(80, 40, 1); in.mouseAt(80, 40, 1); in.mouseAt(80, 40, 0); in.mouseAt(80, 40, 0);
     },
     {{80, 40, 1}, {80, 40, 0}}},
};

TEST_F(PlatformOutsideInput, ButtonChangesInOneInstantReachTheProgramsARoundAndAMomentApart) {
  for (const HoldCase& holdCase : HOLD_CASES) {
    SCOPED_TRACE(holdCase.name);
    // Each case gets its own devices so that no buttons or held input carry over. The clock is the
    // fixture's, because holdEnds moves that one.
    Keyboard caseKeyboard;
    MouseDevice caseDevice;
    MouseDriver caseDriver{caseDevice};
    OutsideInput caseInput{caseKeyboard, caseDriver, caseDevice, clock};
    caseDriver.standardModeSet(GRAPHICS_MODE);
    holdCase.arrive(caseInput);
    const auto caseSeen = [&] { return Seen{caseDriver.x(), caseDriver.y(), caseDevice.buttons}; };
    EXPECT_EQ(caseSeen(), holdCase.seen.front());
    for (std::size_t step = 1; step < holdCase.seen.size(); ++step) {
      SCOPED_TRACE("round " + std::to_string(step));
      holdEnds(caseInput);
      EXPECT_EQ(caseSeen(), holdCase.seen[step]);
    }
    EXPECT_FALSE(caseInput.holding());
  }
}

TEST_F(PlatformOutsideInput, AChangeAfterTheHoldGoesOnAtOnceAndKeysAreNeverHeld) {
  input.mouseAt(80, 40, 1);
  // Nothing is held yet, so roundEnded returns false, but these rounds still count towards the
  // hold that began with the press.
  for (int round = 0; round < OutsideInput::HOLD_ROUNDS; ++round) EXPECT_FALSE(input.roundEnded());
  input.mouseAt(80, 40, 0);  // rounds ended, but too soon: held
  EXPECT_EQ(device.buttons, 1);
  clock.jumpTo(OutsideInput::SHORTEST_HOLD_MICROS - 1);
  EXPECT_FALSE(input.giveHeld());
  clock.jumpTo(OutsideInput::SHORTEST_HOLD_MICROS);
  // The press came at time 0, so the release is due exactly SHORTEST_HOLD_MICROS later. With
  // nothing held the due time is NEVER.
  EXPECT_EQ(input.heldDueMicros(), OutsideInput::SHORTEST_HOLD_MICROS);
  EXPECT_TRUE(input.giveHeld());
  EXPECT_EQ(input.heldDueMicros(), Clock::NEVER);
  clock.jumpTo(10 * OutsideInput::SHORTEST_HOLD_MICROS);
  for (int round = 0; round < OutsideInput::HOLD_ROUNDS; ++round) EXPECT_FALSE(input.roundEnded());
  // The last change is long past in both rounds and time, so this press passes at once. The
  // release in the same instant starts a new hold.
  input.mouseAt(90, 40, 1);
  input.mouseAt(90, 40, 0);
  EXPECT_EQ(seen(), (Seen{90, 40, 1}));
  input.pressKey({'k', 0});
  EXPECT_TRUE(keyboard.hasKey());
  EXPECT_EQ(afterHold(), (Seen{90, 40, 0}));
}

TEST_F(PlatformOutsideInput, AWaitInsideAStepTakesEverythingHeldInOrder) {
  input.mouseAt(80, 40, 1);
  input.mouseAt(80, 40, 0);
  input.moveMouse(200, 100);
  input.mouseAt(200, 100, 2);
  EXPECT_EQ(seen(), (Seen{80, 40, 1}));
  // giveAllHeld waits for neither rounds nor time, and its result tells whether there was anything
  // to give.
  EXPECT_TRUE(input.giveAllHeld());
  EXPECT_EQ(seen(), (Seen{200, 100, 2}));
  EXPECT_FALSE(input.giveAllHeld());
  // What comes next waits for a round again, or for the wait to go on.
  input.mouseAt(200, 100, 0);
  EXPECT_EQ(device.buttons, 2);
  EXPECT_TRUE(input.giveAllHeld());
  EXPECT_EQ(device.buttons, 0);
}

TEST_F(PlatformOutsideInput, TheWatcherIsToldOfAMoveWhenTheMachineGetsIt) {
  RecordingWatcher watcher;
  input.watch(&watcher);
  input.moveMouse(80, 40);
  input.pressMouseButtons(1);
  input.releaseMouseButtons(1);
  input.moveMouse(200, 100);
  // The second move queues behind the held release, so the watcher hears of it only after two
  // holds: the first gives the release, the second the move.
  EXPECT_EQ(watcher.moves, (std::vector<Seen>{{80, 40, 0}}));
  afterHold();
  EXPECT_EQ(watcher.moves.size(), 1u);
  afterHold();
  EXPECT_EQ(watcher.moves, (std::vector<Seen>{{80, 40, 0}, {200, 100, 0}}));
}

TEST_F(PlatformOutsideInput, AFloodOfClicksHoldsABoundedNumberAndEndsInTheLastState) {
  for (int click = 0; click < 1000; ++click) {
    // The remainder keeps x between 0 and 599, inside the driver's range, so no position is
    // clamped.
    input.mouseAt(click % 600, 40, 1);
    input.mouseAt(click % 600, 40, 0);
  }
  input.mouseAt(300, 40, 2);
  int given = 0;
  while (input.holding()) {
    afterHold();
    // Each pass gives one step, so the count shows how many were held. The assertion also stops
    // the loop if the queue does not run empty.
    ASSERT_LE(++given, int(OutsideInput::MOST_HELD));
  }
  EXPECT_EQ(seen(), (Seen{300, 40, 2}));
}

TEST_F(PlatformOutsideInput, TurningTheHoldOffGivesEverythingHeldAtOnce) {
  input.mouseAt(80, 40, 1);
  input.mouseAt(80, 40, 0);
  input.moveMouse(200, 100);
  // Switching off empties the queue in order, so the state afterwards is that of the last input:
  // the move, with the button up.
  input.holdButtons(ButtonHold::Off);
  EXPECT_FALSE(input.holding());
  EXPECT_EQ(seen(), (Seen{200, 100, 0}));
  input.mouseAt(200, 100, 1);
  input.mouseAt(210, 110, 0);
  EXPECT_EQ(seen(), (Seen{210, 110, 0}));
  EXPECT_FALSE(input.holding());
  EXPECT_FALSE(input.roundEnded());
}

}  // namespace
}  // namespace kemt

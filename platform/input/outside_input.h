#pragma once
// The one way in for input from outside the PC: the front ends hand every
// key stroke, typed character, mouse movement and button change to this
// class, which passes it on to the keyboard buffer, the mouse driver and the
// pointing device in the order it came. Recording and replaying input hang
// here: a watcher is told of every key and pointer movement as the devices
// take it (the buttons are state that anyone can compare).
//
// Programs see the mouse only when they poll it, one step at a time, so a
// button change that came a moment after the one before is held until
// every program has had a step since, and a program whose loop takes a few
// steps has come round too: a press and release in the same instant still
// reach each of them as a click. Movements that come while a change is
// held on wait behind it, so that a press lands where the pointer was and
// a drag keeps its shape; keys are never held. While the machine waits
// inside a step no round ends, and what is held goes on as the wait goes on.
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/clock.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_device.h"
#include "platform/input/mouse_driver.h"

namespace kemt {

// Told of every key and every pointer movement from outside, in order.
class InputWatcher {
 public:
  virtual ~InputWatcher() = default;
  virtual void keyPressed(KeyStroke key) = 0;
  virtual void mouseMoved(int driverX, int driverY) = 0;
};

// Whether button changes wait for the programs to see the one before.
enum class ButtonHold {
  EachRound,  // a change waits until every program had a step since the one before
  Off,        // each change at once: a replay gives them at the turns they were recorded at
};

class OutsideInput {
 public:
  // Round ends after a given change before the next may go: the first ends
  // the round in which it came, the second a whole round after it.
  static constexpr int HOLD_ROUNDS = 2;
  // And the machine time that must pass as well: a program may test a
  // field in one step of a loop of several. A person's click is longer.
  static constexpr std::int64_t SHORTEST_HOLD_MICROS = 5'000;
  // Held input beyond this many entries pushes the oldest on at once.
  static constexpr std::size_t MOST_HELD = 64;

  OutsideInput(Keyboard& keyboard, MouseDriver& mouseDriver, MouseDevice& mouseDevice, const Clock& clock)
      : keyboard_(keyboard), mouseDriver_(mouseDriver), mouseDevice_(mouseDevice), clock_(clock) {}

  // From now on tells `watcher` of every key and movement (nullptr: nobody).
  void watch(InputWatcher* watcher) { watcher_ = watcher; }
  // Sets how button changes are held; Off gives everything held at once.
  void holdButtons(ButtonHold hold);

  // A key was struck: its ASCII and scan code go into the keyboard buffer.
  void pressKey(KeyStroke key);
  // Characters were typed (code page 437 bytes): each goes into the keyboard
  // buffer as a key stroke without a scan code.
  void typeText(std::string_view characters);

  // The pointer moved to a place in the mouse driver's coordinates.
  void moveMouse(int driverX, int driverY);
  // The buttons are now as given (bit 0 left, 1 right, 2 middle).
  void setMouseButtons(std::uint16_t buttons);
  // Both at once.
  void mouseAt(int driverX, int driverY, std::uint16_t buttons) {
    moveMouse(driverX, driverY);
    setMouseButtons(buttons);
  }
  // The pointer moved over a pixel of the shown screen.
  void mouseOverScreenPixel(int screenX, int screenY);
  // Buttons went down or up; the others stay as they are.
  void pressMouseButtons(std::uint16_t buttons) { setMouseButtons(latestButtons() | buttons); }
  void releaseMouseButtons(std::uint16_t buttons) { setMouseButtons(std::uint16_t(latestButtons() & ~buttons)); }

  // The scheduler ended a round: every running program had its step. True
  // when held input may go on now, for the PC to call its front end soon.
  // Cheap while no change is recent, as it is called between steps.
  bool roundEnded() {
    if (roundsToWait_ == 0) [[likely]] return false;
    return --roundsToWait_ == 0 && !held_.empty();
  }
  // Gives the machine the next held input once the rounds and the time let
  // it; true when it did. The front ends call it at each turn while the
  // machine runs.
  bool giveHeld();
  // Gives the machine everything held, in order; true when there was some.
  // The front ends call it as each wait inside a step begins and goes on:
  // there no round ends, and only the waiting program can poll.
  bool giveAllHeld();
  bool holding() const { return !held_.empty(); }
  // The machine time from which the next held input may go on, once the
  // rounds let it; Clock::NEVER when nothing is held.
  std::int64_t heldDueMicros() const {
    return held_.empty() ? Clock::NEVER : lastGivenMicros_ + SHORTEST_HOLD_MICROS;
  }

 private:
  struct HeldInput {
    enum class Kind { Move, Buttons };
    Kind kind = Kind::Move;
    int driverX = 0, driverY = 0;
    std::uint16_t buttons = 0;
  };

  bool mayGiveNow() const {
    return roundsToWait_ == 0 && clock_.nowMicros() >= lastGivenMicros_ + SHORTEST_HOLD_MICROS;
  }
  // The buttons as they will be once everything held has gone on.
  std::uint16_t latestButtons() const;
  // Hands a movement to the driver and tells the watcher.
  void giveMove(int driverX, int driverY);
  // Puts input behind what is held, merging a movement into one before it.
  void hold(HeldInput input);
  // Hands the oldest held input to the devices.
  void giveFirstHeld();
  // What was given is held on to for the rounds and the time.
  void startHold();

  Keyboard& keyboard_;
  MouseDriver& mouseDriver_;
  MouseDevice& mouseDevice_;
  const Clock& clock_;
  InputWatcher* watcher_ = nullptr;
  ButtonHold hold_ = ButtonHold::EachRound;
  std::deque<HeldInput> held_;
  int latestX_ = 0, latestY_ = 0;  // where the last movement in went, given or held
  int roundsToWait_ = 0;  // round ends still due before held input may go on
  std::int64_t lastGivenMicros_ = -SHORTEST_HOLD_MICROS;  // when the last change or held input went on
};

}  // namespace kemt

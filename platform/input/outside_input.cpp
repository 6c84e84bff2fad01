#include "platform/input/outside_input.h"

namespace kemt {

void OutsideInput::holdButtons(ButtonHold hold) {
  hold_ = hold;
  if (hold_ == ButtonHold::Off) {
    giveAllHeld();
    roundsToWait_ = 0;
    lastGivenMicros_ = -SHORTEST_HOLD_MICROS;
  }
}

void OutsideInput::pressKey(KeyStroke key) {
  keyboard_.press(key);
  if (watcher_) watcher_->keyPressed(key);
}

void OutsideInput::typeText(std::string_view characters) {
  for (const char character : characters) pressKey({std::uint8_t(character), 0});
}

void OutsideInput::moveMouse(int driverX, int driverY) {
  if (hold_ == ButtonHold::Off || (held_.empty() && mayGiveNow())) {
    giveMove(driverX, driverY);
  } else if (driverX != latestX_ || driverY != latestY_) {
    hold({HeldInput::Kind::Move, driverX, driverY, 0});
  }
  latestX_ = driverX;
  latestY_ = driverY;
}

void OutsideInput::setMouseButtons(std::uint16_t buttons) {
  if (buttons == latestButtons()) return;
  if (hold_ == ButtonHold::Off) {
    mouseDevice_.buttons = buttons;
  } else if (held_.empty() && mayGiveNow()) {
    mouseDevice_.buttons = buttons;
    startHold();
  } else {
    hold({HeldInput::Kind::Buttons, 0, 0, buttons});
  }
}

void OutsideInput::mouseOverScreenPixel(int screenX, int screenY) {
  int driverX = 0, driverY = 0;
  mouseDriver_.driverFromScreen(screenX, screenY, driverX, driverY);
  moveMouse(driverX, driverY);
}

bool OutsideInput::giveHeld() {
  if (held_.empty() || !mayGiveNow()) return false;
  giveFirstHeld();
  return true;
}

bool OutsideInput::giveAllHeld() {
  if (held_.empty()) return false;
  while (!held_.empty()) giveFirstHeld();
  return true;
}

std::uint16_t OutsideInput::latestButtons() const {
  for (auto input = held_.rbegin(); input != held_.rend(); ++input) {
    if (input->kind == HeldInput::Kind::Buttons) return input->buttons;
  }
  return mouseDevice_.buttons;
}

void OutsideInput::giveMove(int driverX, int driverY) {
  mouseDriver_.pointerMoved(driverX, driverY);
  if (watcher_) watcher_->mouseMoved(driverX, driverY);
}

void OutsideInput::hold(HeldInput input) {
  // Movements in a row end where the last one does: no program polls in between.
  if (input.kind == HeldInput::Kind::Move && !held_.empty() && held_.back().kind == HeldInput::Kind::Move) {
    held_.back() = input;
    return;
  }
  if (held_.size() >= MOST_HELD) giveFirstHeld();
  held_.push_back(input);
}

// A movement that a held change waits behind is seen before the change goes
// on, so the pointer of a drag is seen on its way with the button down; a
// last movement needs no such wait.
void OutsideInput::giveFirstHeld() {
  const HeldInput input = held_.front();
  held_.pop_front();
  if (input.kind == HeldInput::Kind::Move) {
    giveMove(input.driverX, input.driverY);
    if (held_.empty()) return;
  } else {
    mouseDevice_.buttons = input.buttons;
  }
  startHold();
}

void OutsideInput::startHold() {
  roundsToWait_ = HOLD_ROUNDS;
  lastGivenMicros_ = clock_.nowMicros();
}

}  // namespace kemt

/*
 * Turns the state of the machine and its emulated PC into one JSON object, reading everything
 * through const references. Top-level values come first, then the slots, data cells, display,
 * mouse and text screen, and finally the sound state, part of which a helper fills in. Keys keep
 * the order in which they are first assigned, so moving a statement reorders the output. Text held
 * as bytes goes through bytesToUtf8, because the JSON library expects its strings to be UTF-8.
 */
#include "host/dump.h"

#include <optional>
#include <string_view>

#include "host/text_encoding.h"
#include "platform/pc.h"

namespace kemt {
namespace {

// The names become values in the dump, so changing one changes what its readers see. The return
// after the switch serves a value outside the enumerators.
std::string_view soundCardName(SoundCardType type) {
  switch (type) {
    case SoundCardType::None:
      return "none";
    case SoundCardType::SoundBlaster:
      return "sb";
    case SoundCardType::SoundBlasterPro:
      return "sbpro";
    case SoundCardType::SoundBlaster16:
      return "sb16";
  }
  return "none";
}

// The sound card's own state: what it is, its DSP and the DMA transfer last
// programmed for it.
void dumpSoundCard(const Pc& pc, nlohmann::ordered_json& sound) {
  // The card object is read even when the configured type is None; only the master volume is then
  // replaced, by 0.
  const SoundBlaster& card = pc.soundBlaster;
  sound["card"] = soundCardName(pc.hardware.soundCard);
  sound["dspVersion"] = card.versionText();
  sound["speakerOn"] = card.speakerOn();
  sound["masterVolume"] = pc.hardware.soundCard == SoundCardType::None ? 0 : card.masterVolume();
  sound["dsp"] = {
      {"blocksStarted", card.blocksStarted()},
      {"timeConstant", card.timeConstant()},
      {"rate", card.rateHz()},
      {"highSpeed", card.highSpeed()},
      {"lastCount", card.lastCount()},
  };
  // The "dma" key is present either way: null stands for no programmed transfer, so a reader can
  // tell that from a transfer with zero fields.
  if (const std::optional<DmaProgram>& program = pc.dma.lastProgrammed()) {
    sound["dma"] = {
        {"channel", program->channel},
        {"address", program->linearAddress},
        {"count", program->count},
        {"mode", program->mode},
    };
  } else {
    sound["dma"] = nullptr;
  }
}

// Like the card names, these strings are part of the dump's format, with "normal" as the fallback.
const char* articulationName(Articulation articulation) {
  switch (articulation) {
    case Articulation::Normal:
      return "normal";
    case Articulation::Legato:
      return "legato";
    case Articulation::Staccato:
      return "staccato";
  }
  return "normal";
}

}  // namespace

nlohmann::ordered_json dumpMachine(const Machine& machine, EndReason reason) {
  using nlohmann::ordered_json;
  const Pc& pc = machine.pc;
  ordered_json dump;
  dump["end"] = endReasonName(reason);
  // Microseconds become fractional seconds: 1500000 is written as 1.5.
  dump["time"] = double(pc.clock.nowMicros()) / 1e6;
  dump["commands"] = machine.commandsFetched;
  dump["errorContext"] = bytesToUtf8(machine.errorContext.text());
  dump["errorReason"] = bytesToUtf8(machine.errorReason);
  dump["curSlot"] = machine.curSlot;
  dump["calcResult"] = machine.calcResult;
  dump["unknownCommandMode"] = int(machine.unknownCommandMode);
  dump["showSysInfo"] = int(machine.showSysInfo);

  ordered_json slots = ordered_json::array();
  // The bound is inclusive and slot 0 is written too, so the array has MAX_SLOTS + 1 entries and
  // an entry's position equals its slot number. Slots that are not running are listed as well.
  for (int index = 0; index <= MAX_SLOTS; ++index) {
    const Slot& slot = machine.slots[std::size_t(index)];
    ordered_json entry;
    entry["slot"] = index;
    entry["running"] = int(slot.running);
    entry["fileName"] = bytesToUtf8(slot.fileName);
    entry["readPos"] = slot.readPos();
    entry["lineCounter"] = slot.lineCounter;
    entry["commandCount"] = slot.commandCount;
    // A braced list of plain numbers becomes a JSON array, here left, top, right, bottom in screen
    // coordinates. Only a list made up of pairs that start with a string becomes an object.
    entry["win"] = {slot.winX1, slot.winY1, slot.winX2, slot.winY2};
    entry["windowFixed"] = int(slot.windowFixed);
    entry["var"] = slot.numbers;
    entry["text"] = {bytesToUtf8(slot.texts[0]), bytesToUtf8(slot.texts[1]),
                     bytesToUtf8(slot.texts[2])};
    slots.push_back(std::move(entry));
  }
  dump["slots"] = std::move(slots);
  dump["ramCells"] = machine.dataCells.ramCells;
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  ordered_json texts = ordered_json::array();
  for (const std::string& cell : machine.dataCells.strRamCells) texts.push_back(bytesToUtf8(cell));
  dump["strRamCells"] = std::move(texts);

  const DrawingState& display = machine.drawing;
  dump["screenMode"] = display.screenMode;
  dump["fastVideo"] = int(display.fastVideo);
  dump["screenWidth"] = display.screenWidth;
  dump["screenHeight"] = display.screenHeight;
  dump["bytesPerLine"] = display.bytesPerLine;
  dump["currentBank"] = display.currentBank;
  dump["bankStepFactor"] = display.bankStepFactor;
  dump["currentColour"] = display.currentColour;
  dump["pixelColour"] = display.pixelColour;
  ordered_json palette = ordered_json::array();
  // The colours come from the emulated video hardware, not from the DrawingState used for the
  // fields above. Each is a nested array in the order red, green, blue.
  for (const PaletteColour& colour : pc.video.palette()) {
    palette.push_back({colour.red, colour.green, colour.blue});
  }
  dump["palette"] = std::move(palette);
  const MouseDriver& driver = pc.mouseDriver;
  // Two views of the mouse stand side by side: "x", "y" and "buttons" are the machine's own copy,
  // while "pointer", "range" and the visibility fields are read from the driver now. The two
  // positions can differ if the driver has moved since the copy was taken.
  dump["mouse"] = {
      {"x", machine.mouseState.mouseX},
      {"y", machine.mouseState.mouseY},
      {"buttons", machine.mouseState.mouseButtons},
      {"visible", driver.visible()},
      {"hideCount", driver.hideCount()},
      {"range", {driver.rangeX1(), driver.rangeY1(), driver.rangeX2(), driver.rangeY2()}},
      {"pointer", {driver.x(), driver.y()}},
  };
  dump["winStyle"] = machine.winStyle;
  dump["repairFlag"] = int(machine.repairFlag);

  ordered_json screen = ordered_json::array();
  // Text rows are numbered from 1, so row 1 lands at index 0 of the array.
  for (int row = 1; row <= pc.video.textRows(); ++row) {
    screen.push_back(bytesToUtf8(pc.video.rowText(row)));
  }
  dump["textScreen"] = std::move(screen);

  // This reference points into the storage of `dump`. An ordered_json object keeps its members in
  // a vector, so adding another top-level key could move them and leave `sound` dangling; new
  // top-level keys belong above this line.
  ordered_json& sound = dump["sound"];
  dumpSoundCard(pc, sound);
  const SoundState& system = machine.sound;
  sound["config"] = {
      {"base", system.config.base},
      {"irq", system.config.irq},
      {"dmaShown", system.config.dmaShown},
      {"dmaTransfer", system.config.dmaTransfer},
      {"type", system.config.type},
  };
  sound["wave"] = {
      {"playing", int(system.wave.playing)},
      {"blocks", system.wave.blocks},
      {"lastStart", system.wave.lastStart},
      {"fileOpen", int(system.wave.fileOpen)},
  };
  const Speaker& speaker = pc.speaker;
  const MusicSettings& music = speaker.settings();
  // The mode is reduced to one boolean, true for Foreground alone, whereas the articulation is
  // written by name.
  sound["music"] = {
      {"tempo", music.tempo},
      {"octave", music.octave},
      {"length", music.length},
      {"articulation", articulationName(music.articulation)},
      {"foreground", music.mode == MusicMode::Foreground},
      {"queued", speaker.queued()},
  };
  sound["speaker"] = {
      {"on", pc.pcSpeaker.sounding()},
      {"frequency", pc.pcSpeaker.frequencyHz()},
  };
  const ClipState& clip = machine.sound.clip;
  sound["clip"] = {
      {"active", int(clip.active)},
      {"slot", clip.slot},
      {"width1", clip.width1},
      {"height1", clip.height1},
      {"offsetX", clip.offsetX},
      {"offsetY", clip.offsetY},
      {"originX", clip.originX},
      {"originY", clip.originY},
      {"skip1", clip.skip1},
      {"stepsPerFrame", clip.stepsPerFrame},
      {"framesPainted", clip.framesPainted},
  };
  return dump;
}

}  // namespace kemt

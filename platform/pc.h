#pragma once
// The emulated PC: every device the interpreter reaches, wired to the front
// end that supplies time and input. One Pc per machine; nothing here is global.
#include <cstdint>
#include <filesystem>

#include "platform/clock.h"
#include "platform/dma_controller.h"
#include "platform/dos/command_interpreter.h"
#include "platform/video/video_adapter.h"
#include "platform/dos/files.h"
#include "platform/dos/environment.h"
#include "platform/host_link.h"
#include "platform/dos/drives.h"
#include "platform/hardware.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_device.h"
#include "platform/input/mouse_driver.h"
#include "platform/input/outside_input.h"
#include "platform/memory.h"
#include "platform/register_block.h"
#include "platform/port_bus.h"
#include "platform/sound/audio_mixer.h"
#include "platform/sound/fm_chip.h"
#include "platform/sound/sound_blaster.h"
#include "platform/sound/pc_speaker.h"
#include "platform/sound/speaker.h"

namespace kemt {

class Pc {
 public:
  Pc(HostLink& host, Clock clock, std::filesystem::path currentDirectory, PcHardware hardware = {})
      : clock(clock), hardware(hardware), video(hardware.video), drives(std::move(currentDirectory)), files(drives), host_(host) {
    memory.write(Memory::linear(MODEL_BYTE_ADDRESS), MODEL_BYTE);
    attachSoundDevices();
    ports.attach(PcSpeaker::TIMER_DATA_PORT, 2, pcSpeaker);  // 42h data, 43h control
    ports.attach(PcSpeaker::SYSTEM_CONTROL_PORT, 1, pcSpeaker);
  }
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Clock clock;
  const PcHardware hardware;
  Memory memory;  // the 1 MB that ES:DI buffers and block transfers use
  Keyboard keyboard;
  MouseDevice mouseDevice;
  MouseDriver mouseDriver{mouseDevice};
  OutsideInput input{keyboard, mouseDriver, mouseDevice, clock};  // the front ends' only way in
  VideoAdapter video;
  Drives drives;
  DosFiles files;
  Environment environment;
  HostCommands hostCommands = HostCommands::Refused;
  PortBus ports;
  AudioMixer mixer;  // what every device sounds, for the front end
  PcSpeaker pcSpeaker{clock, mixer};
  Speaker speaker{clock, pcSpeaker};  // the BIOS's speaker service: beep, tones, music
  DmaController dma;
  SoundBlaster soundBlaster{hardware.soundCard, clock, dma, memory, mixer};
  FmChip fmChip{clock};

  // Plays the speaker's due notes and lets the front end deliver input when
  // it asked to run again; cheap enough to call before every command.
  void poll() {
    ++turns_;
    const std::int64_t now = clock.nowMicros();
    if (now >= speaker.nextChangeMicros()) speaker.advance(now);
    if (now >= serviceDueMicros_ || turns_ >= serviceDueTurn_) serviceDueMicros_ = host_.service(*this);
  }
  // Waits until the deadline or, where the wait wakes on input, until input comes.
  void idleUntil(std::int64_t deadlineMicros, WakeOn wake) {
    ++turns_;
    serviceDueMicros_ = host_.idle(*this, deadlineMicros, wake);
  }
  // The scheduler ended a round: every running program had its step. When
  // that lets held mouse input go on, the front end is called at the next poll.
  void roundEnded() {
    if (input.roundEnded()) [[unlikely]] serviceDueMicros_ = 0;
  }
  // The turns the front end was offered: each poll and each idle is one, so
  // a turn number names the moment at which outside input reached the
  // machine, whatever the clock did.
  std::uint64_t turns() const { return turns_; }
  // Has poll() call the front end at the given turn, if time has not made
  // it due before; the front end moves it on at each call.
  void serviceAtTurn(std::uint64_t turn) { serviceDueTurn_ = turn; }
  void report(std::string_view line) { host_.report(line); }
  bool canWaitForUser() const { return host_.canWaitForUser(); }
  bool endsRunWithoutInput() const { return host_.endsRunWithoutInput(*this); }

  // Starts the command interpreter that COMSPEC names, with a command tail
  // ("/C line", or nothing for the prompt), and waits until it ends. This
  // PC has one interpreter of its own, whatever COMSPEC says; it prints to
  // and reads keys from the console.
  void runCommandInterpreter(std::string_view tail, Console& console) {
    CommandInterpreter(drives, environment, hostCommands, console).run(tail);
  }

  // A software interrupt with a full register set: 10h (video BIOS), 12h
  // (conventional memory), 15h function 88h (extended memory) and 33h (mouse
  // driver), numbered as in platform/bios/service_numbers.h; buffers that
  // ES:DI points to are in memory. Other interrupts return the registers unchanged.
  void interrupt(int number, RegisterBlock& registers);
  // Standard display modes as the library sets them; the mouse driver
  // follows every change of mode, as the real one does by watching the video BIOS.
  bool setStandardMode(int mode);
  void selectTextMode();

  static constexpr std::uint16_t CONVENTIONAL_MEMORY_KB = 640;
  static constexpr std::uint16_t EXTENDED_MEMORY_KB = 15360;
  // The BIOS model byte, in the BIOS's own memory: FCh, a PC AT.
  static constexpr SegmentOffset MODEL_BYTE_ADDRESS{0xF000, 0xFFFE};
  static constexpr std::uint8_t MODEL_BYTE = 0xFC;

 private:
  // Puts the DMA controller on the bus, and the card and its FM chip when
  // the PC has one; BLASTER tells programs where the card is.
  void attachSoundDevices();

  HostLink& host_;
  std::int64_t serviceDueMicros_ = 0;
  std::uint64_t turns_ = 0;
  std::uint64_t serviceDueTurn_ = UINT64_MAX;
};

}  // namespace kemt

#pragma once
// Which devices the emulated PC is built with: the sound card in its slot
// and the display adapter. Chosen once, before the machine starts.
namespace kemt {

enum class SoundCardType {
  None,             // no card and no FM chip: nothing answers at 220h or 388h
  SoundBlaster,     // DSP 2.01
  SoundBlasterPro,  // DSP 3.02
  SoundBlaster16,   // DSP 4.05
};

enum class VideoAdapterType {
  Vga,       // every standard mode and the VESA modes
  Ega,       // modes 0 to 10
  Cga,       // text and modes 1 and 2
  Hercules,  // text and mode 3
};

struct PcHardware {
  SoundCardType soundCard = SoundCardType::SoundBlasterPro;
  VideoAdapterType video = VideoAdapterType::Vga;
};

}  // namespace kemt

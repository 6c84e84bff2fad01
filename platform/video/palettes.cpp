#include "platform/video/palettes.h"

#include <cstddef>

namespace kemt::pc {
namespace {

constexpr std::uint8_t TWO_THIRDS = 42;
constexpr std::uint8_t ONE_THIRD = 21;

// The 16 colours of the colour text modes and of the VGA 16-colour modes.
constexpr PaletteColour VGA_16[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},    // black, blue, green, cyan
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},   // red, magenta, brown, light grey
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},   // dark grey, light blue, light green, light cyan
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},   // light red, light magenta, yellow, white
};

// The EGA BIOS's palette registers after a 16-colour mode set: the first
// eight colours from the low intensity half of the 64, brown (14h) instead of
// dark yellow, and the bright eight from the top of the range.
constexpr std::uint8_t EGA_16_REGISTERS[16] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

// CGA palette 1 with the intensity bit, as the BIOS sets it for 320 × 200:
// background black, then light cyan, light magenta and white.
constexpr PaletteColour CGA_PALETTE_1_BRIGHT[4] = {
    {0, 0, 0}, {21, 63, 63}, {63, 21, 63}, {63, 63, 63}};

constexpr PaletteColour BLACK_WHITE[2] = {{0, 0, 0}, {63, 63, 63}};

// The EGA monochrome graphics attributes; a display without blinking shows
// the blinking attribute at normal intensity.
constexpr PaletteColour EGA_MONOCHROME[4] = {
    {0, 0, 0}, {42, 42, 42}, {42, 42, 42}, {63, 63, 63}};

// The VGA BIOS's 256-colour table after the 16 colours: a grey ramp ...
constexpr std::uint8_t GREY_RAMP[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// ... then nine hue wheels of 24 colours: three brightnesses, each at high,
// medium and low saturation. A wheel is given by the five levels that its
// components step through, lowest first.
constexpr std::uint8_t HUE_WHEEL_LEVELS[9][5] = {
    {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};
constexpr int HUE_WHEEL_COLOURS = 24;
constexpr int FIRST_HUE_WHEEL_ENTRY = 32;

// The way round a wheel, starting at blue: in each of six legs one component
// climbs from the lowest level to the highest (+1) or falls back (-1), four steps a leg.
enum Component { RED, GREEN, BLUE };
struct WheelLeg {
  Component component;
  int direction;
};
constexpr WheelLeg WHEEL_LEGS[6] = {
    {RED, +1}, {BLUE, -1}, {GREEN, +1}, {RED, -1}, {BLUE, +1}, {GREEN, -1}};

// Fills 24 entries with one wheel, from blue through magenta, red, yellow,
// green and cyan back towards blue.
void fillHueWheel(Palette& palette, int firstEntry, const std::uint8_t (&levels)[5]) {
  int step[3] = {0, 0, 4};  // level index per component: blue at the top
  int entry = firstEntry;
  for (const WheelLeg& leg : WHEEL_LEGS) {
    for (int stepInLeg = 0; stepInLeg < 4; ++stepInLeg) {
      palette[std::size_t(entry++)] = {levels[step[RED]], levels[step[GREEN]], levels[step[BLUE]]};
      step[leg.component] += leg.direction;
    }
  }
}

template <std::size_t N>
Palette paletteOf(const PaletteColour (&colours)[N]) {
  Palette palette{};
  for (std::size_t index = 0; index < N; ++index) palette[index] = colours[index];
  return palette;
}

Palette makeEga16() {
  Palette palette{};
  for (std::size_t index = 0; index < 16; ++index) palette[index] = egaColour(EGA_16_REGISTERS[index]);
  return palette;
}

Palette makeVga256() {
  Palette palette = paletteOf(VGA_16);
  for (std::size_t index = 0; index < 16; ++index) {
    palette[16 + index] = {GREY_RAMP[index], GREY_RAMP[index], GREY_RAMP[index]};
  }
  for (int wheel = 0; wheel < 9; ++wheel) {
    fillHueWheel(palette, FIRST_HUE_WHEEL_ENTRY + wheel * HUE_WHEEL_COLOURS, HUE_WHEEL_LEVELS[wheel]);
  }
  // Entries 248 to 255 stay black.
  return palette;
}

}  // namespace

PaletteColour egaColour(std::uint8_t registerValue) {
  const auto level = [registerValue](int primaryBit, int secondaryBit) {
    return std::uint8_t(((registerValue >> primaryBit) & 1) * TWO_THIRDS +
                        ((registerValue >> secondaryBit) & 1) * ONE_THIRD);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

const Palette& defaultPalette(DefaultPalette which) {
  static const Palette CGA = paletteOf(CGA_PALETTE_1_BRIGHT);
  static const Palette MONO = paletteOf(BLACK_WHITE);
  static const Palette EGA_MONO = paletteOf(EGA_MONOCHROME);
  static const Palette EGA = makeEga16();
  static const Palette VGA = paletteOf(VGA_16);
  static const Palette VGA_256 = makeVga256();
  switch (which) {
    case DefaultPalette::CgaPalette1Bright: return CGA;
    case DefaultPalette::BlackWhite: return MONO;
    case DefaultPalette::EgaMonochrome: return EGA_MONO;
    case DefaultPalette::Ega16: return EGA;
    case DefaultPalette::Vga16: return VGA;
    case DefaultPalette::Vga256: return VGA_256;
  }
  return VGA;
}

}  // namespace kemt::pc

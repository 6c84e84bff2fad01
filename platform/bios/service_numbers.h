#pragma once
// The numbers by which programs reach the emulated PC's services: software
// interrupts, the function numbers each one takes in AX (or AH) and the
// status words they hand back. The PC, its video BIOS and its mouse driver
// serve them under these names, and the system code calls them by the same.
#include <cstdint>

namespace kemt {

// Software interrupt numbers, as Pc::interrupt takes them.
namespace interrupt {
constexpr int VIDEO_BIOS = 0x10;
constexpr int CONVENTIONAL_MEMORY_SIZE = 0x12;  // AX = kilobytes below 640 KB
constexpr int SYSTEM_SERVICES = 0x15;
constexpr int MOUSE_DRIVER = 0x33;
}  // namespace interrupt

// Functions of interrupt 15h, in AH.
namespace system_function {
constexpr std::uint8_t EXTENDED_MEMORY_SIZE = 0x88;  // AX = kilobytes above 1 MB
}  // namespace system_function

// Functions of interrupt 10h: GET_VIDEO_STATE goes in AH, the others fill AX.
namespace video_function {
constexpr std::uint8_t GET_VIDEO_STATE = 0x0F;
constexpr std::uint16_t GET_FONT_INFORMATION = 0x1130;
constexpr std::uint16_t GET_FUNCTIONALITY_STATE = 0x1B00;
constexpr std::uint16_t SET_VESA_MODE = 0x4F02;
constexpr std::uint16_t VESA_WINDOW_CONTROL = 0x4F05;
}  // namespace video_function

// BL and BH of VESA_WINDOW_CONTROL: the window, and whether to set or get its position.
namespace video_window {
constexpr std::uint8_t WINDOW_A = 0;
constexpr std::uint8_t SET_POSITION = 0;
constexpr std::uint8_t GET_POSITION = 1;
}  // namespace video_window

// What the video BIOS hands back in AX (or AL).
namespace video_status {
constexpr std::uint16_t VESA_DONE = 0x004F;
constexpr std::uint16_t VESA_FAILED = 0x014F;
constexpr std::uint8_t FUNCTIONALITY_STATE_SUPPORTED = 0x1B;  // in AL
}  // namespace video_status

// Functions of interrupt 33h, in AX.
namespace mouse_function {
constexpr std::uint16_t SHOW_POINTER = 1;
constexpr std::uint16_t HIDE_POINTER = 2;
constexpr std::uint16_t GET_POSITION_AND_BUTTONS = 3;
constexpr std::uint16_t SET_POSITION = 4;
constexpr std::uint16_t SET_HORIZONTAL_RANGE = 7;
constexpr std::uint16_t SET_VERTICAL_RANGE = 8;
}  // namespace mouse_function

}  // namespace kemt

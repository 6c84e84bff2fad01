#pragma once
// The shown screen as an indexed picture with 8-bit palette colours, for
// screenshots and the window.
#include "host/png_writer.h"
#include "platform/video/video_adapter.h"

namespace kemt {

IndexedPicture shownPicture(const VideoAdapter& video);

// A 6-bit palette level as an 8-bit one (63 becomes 255).
constexpr std::uint8_t eightBitLevel(std::uint8_t sixBitLevel) {
  return std::uint8_t((sixBitLevel << 2) | (sixBitLevel >> 4));
}

}  // namespace kemt

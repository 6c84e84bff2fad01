#pragma once
// Writes a picture of palette indices as an 8-bit indexed PNG file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kemt {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;                     // one palette index per pixel, rows top first
  std::array<std::array<std::uint8_t, 3>, 256> palette{};  // 8-bit red, green, blue
};

// False, with a reason, when the file cannot be written.
bool writeIndexedPng(const std::string& path, const IndexedPicture& picture, std::string& error);

}  // namespace kemt

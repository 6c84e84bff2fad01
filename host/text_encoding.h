#pragma once
// Turning the machine's byte texts into UTF-8 for the world outside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemt {

// Byte for byte: bytes 0 to 127 as themselves, 128 to 255 as U+0080 to U+00FF.
// Lossless, so a dump can be read back to the exact bytes.
std::string bytesToUtf8(std::string_view bytes);

// As the PC shows the bytes on its text screen: the characters of code page
// 437 (box drawing, accented letters) for 128 to 255. For terminals.
std::string codePage437ToUtf8(std::string_view bytes);

// The code page 437 byte of a printable Unicode character, if the PC has it.
std::optional<std::uint8_t> codePage437ByteOf(char32_t character);

}  // namespace kemt

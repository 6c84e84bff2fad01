/*
 * Copies printable ASCII as it stands and spells out other bytes in hex.
 */
#include "lang/syntax/visible_text.h"

namespace kemt {

void appendVisibleText(std::string& out, std::string_view text) {
  static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
  for (const char c : text) {
    // With a signed char, 0xE9 would be negative and the shift would index before HEX_DIGITS.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += HEX_DIGITS[byte >> 4];
      out += HEX_DIGITS[byte & 0xF];
    }
  }
}

std::string visibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  appendVisibleText(shown, text);
  return shown;
}

}  // namespace kemt

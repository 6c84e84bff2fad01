#include "lang/syntax/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kemt {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the blanks that VAL ignores inside a number.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// A double as a float, or nothing when it would round to infinity: beyond
// FLT_MAX plus half of its last unit.
std::optional<float> toFloat(double value) {
  if (!(std::fabs(value) < double(FLT_MAX) + 0x1p103)) return std::nullopt;
  return float(value);
}

// "&H" and "&O" integers: up to 4 digits give a 16-bit integer and up to 8 a
// 32-bit one, both read as signed, as BASIC's integer and long constants are.
std::optional<float> parseRadixInteger(std::string_view text, std::size_t& at, unsigned radix) {
  std::uint64_t value = 0;
  int digits = 0;
  for (; at < text.size(); at = skipBlanks(text, at + 1)) {
    const char c = text[at];
    unsigned digit;
    if (isDigit(c)) {
      digit = unsigned(c - '0');
    } else if (radix == 16 && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
      digit = unsigned((c | 0x20) - 'a' + 10);
    } else {
      break;
    }
    if (digit >= radix) break;
    value = value * radix + digit;
    if (value > 0xFFFFFFFFull) return std::nullopt;
    ++digits;
  }
  if (digits == 0) at = 0;  // "&H" without digits is no number
  if (value <= 0xFFFF && (radix == 16 ? digits <= 4 : digits <= 6)) {
    return float(std::int16_t(std::uint16_t(value)));
  }
  return float(std::int32_t(std::uint32_t(value)));
}

// parseNumber, which also leaves `at` after the last character it read.
std::optional<float> scanNumber(std::string_view text, std::size_t& at) {
  at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  if (at < text.size() && text[at] == '&') {
    at = skipBlanks(text, at + 1);
    if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
      at = skipBlanks(text, at + 1);
      return parseRadixInteger(text, at, 16);
    }
    if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
      at = skipBlanks(text, at + 1);
      return parseRadixInteger(text, at, 8);
    }
    return parseRadixInteger(text, at, 8);
  }
  // Collect the number without its blanks, then let strtod do the exact conversion.
  std::string cleaned;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    cleaned.push_back(text[at]);
    at = skipBlanks(text, at + 1);
  }
  bool anyDigit = false;
  bool point = false;
  for (; at < text.size(); at = skipBlanks(text, at + 1)) {
    const char c = text[at];
    if (isDigit(c)) {
      anyDigit = true;
      cleaned.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      cleaned.push_back(c);
    } else {
      break;
    }
  }
  if (!anyDigit) {
    at = 0;  // a sign or a point alone is no number
    return 0.0f;
  }
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' ||
                           text[at] == 'd')) {
    std::string exponent = "e";
    std::size_t next = skipBlanks(text, at + 1);
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
      exponent.push_back(text[next]);
      next = skipBlanks(text, next + 1);
    }
    bool exponentDigits = false;
    for (; next < text.size() && isDigit(text[next]); next = skipBlanks(text, next + 1)) {
      // Huge exponents overflow anyway; keep the text short.
      if (exponent.size() < 8) exponent.push_back(text[next]);
      exponentDigits = true;
    }
    if (exponentDigits) {
      cleaned += exponent;
      at = next;
    }
  }
  return toFloat(std::strtod(cleaned.c_str(), nullptr));
}

}  // namespace

std::optional<float> parseNumber(std::string_view text) {
  std::size_t end = 0;
  return scanNumber(text, end);
}

std::size_t numberTextLength(std::string_view text) {
  std::size_t end = 0;
  scanNumber(text, end);
  return end;
}

std::optional<std::int16_t> roundToInteger(float value) {
  const double rounded = std::nearbyint(double(value));  // the default mode rounds halves to even
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return std::int16_t(rounded);
}

std::string formatInteger(std::int64_t value) {
  std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

std::string formatNumber(float value) {
  if (value == 0.0f) return " 0";
  const std::string sign = value < 0 ? "-" : " ";
  // Seven significant digits: d.dddddde±XX.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.6e", double(std::fabs(value)));
  std::string digits{scientific[0]};
  digits += std::string_view(scientific + 2, 6);
  const int exponent = std::atoi(scientific + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int significant = int(digits.size());

  // Fixed notation needs exponent + 1 integer digits for values of 1 and
  // more, and the leading zeros after the point for smaller ones.
  const int fixedDigits = exponent >= 0 ? std::max(exponent + 1, significant)
                                        : -exponent - 1 + significant;
  if (fixedDigits <= 7) {
    std::string text;
    if (exponent >= 0) {
      text = digits.substr(0, std::min<std::size_t>(digits.size(), std::size_t(exponent) + 1));
      while (int(text.size()) < exponent + 1) text.push_back('0');
      if (significant > exponent + 1) text += "." + digits.substr(std::size_t(exponent) + 1);
    } else {
      text = "." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return sign + text;
  }
  std::string mantissa = digits.substr(0, 1);
  if (significant > 1) mantissa += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return sign + mantissa + exponentText;
}

}  // namespace kemt

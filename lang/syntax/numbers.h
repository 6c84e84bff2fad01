#pragma once
// The conversions between numbers and text that the whole language uses,
// with the number rules of the language: 32-bit floats, integers rounded to
// the nearest value with halves going to the even neighbour.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemt {

// Reads a number at the start of a text the way BASIC's VAL does: leading
// blanks, tabs and line feeds skipped, blanks inside ignored, an optional
// sign, digits with a decimal point, an exponent with E or D, or "&H" hex and
// "&O" or "&" octal integers. Reading stops at the first character that does
// not fit; no number at all gives 0. Nothing when the value does not fit a
// 32-bit float, which is an overflow for the caller to report.
std::optional<float> parseNumber(std::string_view text);
// How many leading characters of the text parseNumber reads, the blanks it
// skips included; the text reads wholly as a number when that is its length.
std::size_t numberTextLength(std::string_view text);

// The nearest 16-bit integer, halves to even; nothing outside -32768..32767.
std::optional<std::int16_t> roundToInteger(float value);

// A number as BASIC prints it, without the blank printing appends: a sign
// position (blank or "-"), then at most 7 significant digits, no zero before
// the decimal point, or the exponent form (1E+07) where 7 digits cannot show it.
std::string formatNumber(float value);
// An integer with its sign position: " 42", "-7".
std::string formatInteger(std::int64_t value);

}  // namespace kemt

/*
 * Checks the conversions between program text and numbers in both directions: reading a number,
 * measuring the text it takes up, rounding to sixteen bits and printing. A value out of range
 * gives an empty result, while text without a number reads as 0. Reader and length tables share
 * several texts, so a change in what the reader accepts touches both.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "lang/syntax/numbers.h"

namespace kemt {
namespace {

struct ParseCase {
  const char* text;
  float value;
};

// Blanks between digits are dropped, so "1 2" is 12. Four hex digits are taken as signed sixteen
// bits: &HFFFF is 65535 - 65536 = -1, but &H10000 stays 65536.
TEST(ParseNumber, ReadsTheNumberAtTheStart) {
  const ParseCase cases[] = {
      {"42", 42},          {"  -3.5", -3.5f},  {"\t\n7", 7},      {"1 2", 12},
      {"- 4", -4},         {".5", 0.5f},       {"5.", 5},         {"1E3", 1000},
      {"1e3", 1000},       {"2D2", 200},       {"1.5E-2", 0.015f}, {"1E", 1},
      {"12ABC", 12},       {"ABC", 0},         {"", 0},           {"+8", 8},
      {"&HFF", 255},       {"&HFFFF", -1},     {"&H10000", 65536}, {"&O17", 15},
      {"&17", 15},         {"&H", 0},          {"3.7", 3.7f},     {"1.2.3", 1.2f},
      {"  ", 0},           {"-", 0},           {"1E+2", 100},     {"VAR1", 0},
  };
  for (const ParseCase& c : cases) {
    const auto value = parseNumber(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_FLOAT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, ValuesBeyondTheFloatRangeOverflow) {
  // The hex text is about 4.9E9, which a float could hold, so hex numbers have a tighter limit.
  for (const char* text : {"1E39", "-1E39", "1E999", "&H123456789"}) {
    EXPECT_FALSE(parseNumber(text)) << text;
  }
  EXPECT_TRUE(parseNumber("3.4E38"));
  EXPECT_TRUE(parseNumber("1E-60"));  // underflow is not an error
}

// Length 0 tells "ABC" from a real 0, which parseNumber does not. Blanks count, but an E without
// digits does not.
TEST(NumberTextLength, CountsWhatTheNumberReaderTakes) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"42", 2},   {" -3.5 ", 6}, {"1 2", 3},   {"1E3", 3},  {"1E", 1},   {"12ABC", 2},
      {"ABC", 0},  {"", 0},       {"-", 0},     {".", 0},    {"&HFF", 4}, {"&H", 0},
      {"&O17", 4}, {"1.2.3", 3},  {"2D-2", 4},  {"7\t", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(numberTextLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(RoundToInteger, RoundsHalvesToEvenWithinSixteenBits) {
  const std::pair<float, int> cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {3.7f, 4}, {-3.7f, -4}, {0.4f, 0},
      {32767.4f, 32767}, {-32768.0f, -32768}, {-32768.4f, -32768},
  };
  for (const auto& [value, expected] : cases) {
    const auto rounded = roundToInteger(value);
    ASSERT_TRUE(rounded) << value;
    EXPECT_EQ(*rounded, expected) << value;
  }
  // The limit applies after rounding: 32767.4 becomes 32767 and passes, 32767.5 goes to the even
  // 32768 and fails.
  for (const float outside : {32767.5f, 32768.0f, -32768.6f, 1e10f, -FLT_MAX}) {
    EXPECT_FALSE(roundToInteger(outside)) << outside;
  }
}

// Seven digits at most: .001 fits as it is, 1/300 needs the exponent to keep its digits.
TEST(FormatNumber, PrintsAsBasicDoes) {
  const std::pair<float, const char*> cases[] = {
      {0, " 0"},
      {3.7f, " 3.7"},
      {-12, "-12"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {100, " 100"},
      {1234567, " 1234567"},
      {1e7f, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {0.001f, " .001"},
      {1.0f / 3, " .3333333"},
      {1.0f / 300, " 3.333333E-03"},
      {-1.5e-20f, "-1.5E-20"},
      {3.4e38f, " 3.4E+38"},
      {2.5e-7f, " 2.5E-07"},
      {65536, " 65536"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
}

TEST(FormatInteger, HasASignPosition) {
  EXPECT_EQ(formatInteger(5), " 5");
  EXPECT_EQ(formatInteger(-5), "-5");
  EXPECT_EQ(formatInteger(0), " 0");
  EXPECT_EQ(formatInteger(123456789), " 123456789");
}

}  // namespace
}  // namespace kemt

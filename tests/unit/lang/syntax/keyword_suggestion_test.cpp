// One edit between texts, and the keyword a mistyped line is taken to mean.
#include "lang/syntax/keyword_suggestion.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kemt {
namespace {

TEST(KeywordSuggestion, OneEditIsAnInsertionDeletionSubstitutionOrSwap) {
  struct Pair {
    std::string_view first, second;
    bool oneEdit;
  };
  const Pair pairs[] = {
      {"GOTO", "GOTTO", true},  {"GOTTO", "GOTO", true},  {"GOTO", "OTO", true},   {"GOTO", "GOTX", true},
      {"GOTO", "GOOT", true},   {"GOTO", "OGTO", true},   {"", "A", true},         {"GOTO", "GOTO", false},
      {"GOTO", "GTOOX", false}, {"GOTO", "OGOT", false},  {"GOTO", "GOTOXX", false}, {"CLOSE", "CLSOE", true},
      {"AB", "BA", true},       {"ABC", "CBA", false},    {"", "", false},
  };
  for (const Pair& pair : pairs) {
    EXPECT_EQ(oneEditApart(pair.first, pair.second), pair.oneEdit) << pair.first << " / " << pair.second;
  }
}

TEST(KeywordSuggestion, SuggestsOnlyWhenExactlyOneKeywordIsNear) {
  struct Line {
    std::string_view text;
    std::string_view meant;  // empty: no suggestion
  };
  const Line lines[] = {
      {"GOTTO", "GOTO"},      {"ENDIFF", "ENDIF"},   {"ENDKEYWIAT", "ENDKEYWAIT"},
      {"BITMAPFAST", "BITMAP'FAST"},
      {"LINEB", ""},       // LINE and LINEBF
      {"MOVE=2", ""},      // MOVE=0 and MOVE=1
      {"PRINT", ""},       // none
      {"*", ""},           // the block lines are not whole-line keywords
      {"GOTO", ""},        // a keyword itself is no typing error
  };
  for (const Line& line : lines) {
    const auto meant = keywordOneEditFrom(line.text);
    EXPECT_EQ(meant.value_or(""), line.meant) << line.text;
  }
}

}  // namespace
}  // namespace kemt

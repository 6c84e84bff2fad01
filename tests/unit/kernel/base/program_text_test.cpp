/*
 * Checks how program text is split into lines and searched, and how single lines are recognised.
 * The ProgramText tests build their text from a string through textOf and query it by line index,
 * counted from 0; a search takes a start line and returns a line index or NOT_FOUND. The keyword
 * test needs no text and asks lookupCommand directly.
 */
#include <gtest/gtest.h>

#include "kernel/base/program_text.h"

namespace kemt {
namespace {

ProgramText textOf(std::string_view lines) {
  // The bar stands for the one-character line end, so no line in these tests can itself hold a
  // bar.
  std::string text;
  for (const char c : lines) text += c == '|' ? ProgramText::LINE_END : c;
  return ProgramText(text);
}

TEST(ProgramText, IndexesLinesAndUpperCase) {
  const ProgramText text = textOf("goto|loop||Mixed Case|");
  ASSERT_EQ(text.lineCount(), 4u);
  EXPECT_EQ(text.line(0), "goto");
  EXPECT_EQ(text.upperLine(0), "GOTO");
  EXPECT_EQ(text.line(2), "");
  EXPECT_EQ(text.upperLine(3), "MIXED CASE");
  EXPECT_EQ(text.lineStart(1), 5u);
  // One past the last line is a valid index and gives the end of the text: 5 + 5 + 1 + 11 = 22
  // bytes, line ends included.
  EXPECT_EQ(text.lineStart(4), text.byteLength());
  EXPECT_EQ(text.facts(0).command, CommandId::Goto);
}

TEST(ProgramText, LabelsMatchTheLineAsWrittenAgainstTheUpperCasedLabel) {
  // Lines: 0 GOTO, 1 loop, 2 LOOP, 3 x, 4 Loop, 5 LOOP
  const ProgramText text = textOf("GOTO|loop|LOOP|x|Loop|LOOP|");
  EXPECT_EQ(text.findLabel(1, 0), 2u);  // "loop" finds the first line reading LOOP
  EXPECT_EQ(text.findLabel(1, 3), 5u);  // forward from line 3
  EXPECT_EQ(text.findLabel(2, 0), 2u);  // an upper-case operand finds itself
  EXPECT_EQ(text.findLabel(4, 0), 2u);  // "Loop" upper-cased is LOOP
  EXPECT_EQ(text.findLabel(3, 0), ProgramText::NOT_FOUND);  // X is nowhere as written
  EXPECT_EQ(text.findLabel(1, 6), ProgramText::NOT_FOUND);
}

TEST(ProgramText, FindsEndIfInAnyCase) {
  const ProgramText text = textOf("IF>THEN|1|2|endif|x|ENDIF|");
  EXPECT_EQ(text.findEndIf(0), 3u);
  EXPECT_EQ(text.findEndIf(4), 5u);
  EXPECT_EQ(text.findEndIf(6), ProgramText::NOT_FOUND);
}

TEST(ProgramText, KnowsItsFirstRepairLine) {
  EXPECT_EQ(textOf("x|Repair|REPAIR|").repairLine(), 1u);
  EXPECT_EQ(textOf("x|REPAIR |").repairLine(), ProgramText::NOT_FOUND);
}

TEST(ProgramText, LineFactsCarryWordsAndNumbers) {
  const ProgramText text = textOf("var1|SetCol|-2.5|1E39|VAR8|endkeywait|");
  EXPECT_EQ(text.facts(0).word, OperandWord::Var1);
  EXPECT_EQ(text.facts(1).word, OperandWord::SetCol);
  EXPECT_FLOAT_EQ(text.facts(2).number, -2.5f);
  // 1E39 is beyond the largest float, about 3.4E38.
  EXPECT_TRUE(text.facts(3).numberOverflows);
  EXPECT_EQ(text.facts(4).word, OperandWord::None);
  EXPECT_EQ(text.facts(5).word, OperandWord::EndKeyWait);
}

TEST(Keywords, MatchWholeUpperCaseLinesAndBlockLinesByFirstCharacter) {
  const std::pair<const char*, CommandId> cases[] = {
      {"GOTO", CommandId::Goto},         {"GOTO ", CommandId::Unknown},
      {" GOTO", CommandId::Unknown},     {"+", CommandId::BlockOn},
      {"+ anything", CommandId::BlockOn}, {"-", CommandId::BlockOff},
      {"-5", CommandId::BlockOff},       {"BITMAP'FAST", CommandId::BitmapFast},
      {"BITMAP", CommandId::Bitmap},     {"IF=THEN", CommandId::IfEqualThen},
      {"MOVE=0", CommandId::MoveFixed},  {"", CommandId::Unknown},
      {"ENDIF", CommandId::Unknown},     {"REPAIR", CommandId::Unknown},
  };
  for (const auto& [line, id] : cases) EXPECT_EQ(lookupCommand(line), id) << '"' << line << '"';
  // Walks the whole table, so two entries with the same text but different ids would fail here.
  for (const KeywordEntry& entry : KEYWORDS) EXPECT_EQ(lookupCommand(entry.text), entry.id);
}

}  // namespace
}  // namespace kemt

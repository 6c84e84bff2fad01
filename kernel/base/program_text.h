#pragma once
// A program's text as the interpreter holds it: every line of its file, each
// followed by the byte 255. Next to the text it keeps an index of where each
// line starts, the language facts of each line, and for each distinct line
// the lines that equal it, so that reading a line and finding a label never
// scan the text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/base/command_table.h"
#include "lang/syntax/operand_words.h"

namespace kemt {

class ProgramText {
 public:
  static constexpr char LINE_END = char(255);
  static constexpr std::size_t NOT_FOUND = std::size_t(-1);

  ProgramText() = default;
  // Builds the text from its bytes, in which every line ends with LINE_END.
  explicit ProgramText(std::string text);

  bool empty() const { return text_.empty(); }
  // Length of the text in bytes, the line ends included.
  std::size_t byteLength() const { return text_.size(); }
  // Kept apart from the lines, as every operand read compares with it.
  std::size_t lineCount() const { return lineCount_; }
  // 0-based offset of the first byte of a line; byteLength() for the line after the last.
  std::size_t lineStart(std::size_t line) const {
    return line < lines_.size() ? lines_[line].start : text_.size();
  }

  std::string_view line(std::size_t index) const {
    return {text_.data() + lines_[index].start, lines_[index].length};
  }
  std::string_view upperLine(std::size_t index) const {
    return {upper_.data() + lines_[index].start, lines_[index].length};
  }
  const LineFacts& facts(std::size_t index) const { return lines_[index].facts; }
  // The handler of the line's command; empty for an unknown line or before bindHandlers().
  CommandHandler handler(std::size_t index) const { return lines_[index].handler; }
  // Gives every line the handler of its command from a table by command id,
  // so that running a line looks up nothing.
  void bindHandlers(std::span<const CommandHandler> handlersById);

  // The first line at or after `from` whose text, as written, equals the
  // upper-cased text of line `labelLine`; NOT_FOUND when there is none.
  // The search from the top, as every "GOTO" makes it, was made at load.
  std::size_t findLabel(std::size_t labelLine, std::size_t from) const {
    if (from != 0) return findLabelAfter(labelLine, from);
    const std::uint32_t target = lines_[labelLine].firstLabel;
    return target == NO_LINE ? NOT_FOUND : target;
  }
  // The first line at or after `from` that reads ENDIF in any letter case;
  // made at load for every line.
  std::size_t findEndIf(std::size_t from) const {
    if (from >= endIfFrom_.size()) return NOT_FOUND;
    const std::uint32_t target = endIfFrom_[from];
    return target == NO_LINE ? NOT_FOUND : target;
  }
  // The first line that reads REPAIR in any letter case; NOT_FOUND when there is none.
  std::size_t repairLine() const { return repairLine_; }

 private:
  static constexpr std::uint32_t NO_LINE = UINT32_MAX;

  struct Line {
    CommandHandler handler;
    std::uint32_t start;
    std::uint32_t length;
    std::int32_t labelTargets;  // index into targets_, or -1
    std::uint32_t firstLabel;   // the first of those targets, or NO_LINE
    LineFacts facts;
  };

  std::size_t findLabelAfter(std::size_t labelLine, std::size_t from) const;

  std::string text_;
  std::string upper_;
  std::vector<Line> lines_;
  std::size_t lineCount_ = 0;
  std::vector<std::vector<std::uint32_t>> targets_;  // ascending line numbers per distinct text
  std::vector<std::uint32_t> endIfFrom_;  // per line and one past the last: the next ENDIF line or NO_LINE
  std::size_t repairLine_ = NOT_FOUND;
};

// ASCII letters a to z in upper case; every other byte unchanged.
std::string toUpperAscii(std::string_view text);

}  // namespace kemt

/*
 * Checks a program's text without running it and returns the findings ordered by line. A first
 * pass reads the text from the top and marks which lines are commands and which are operands. A
 * walk then starts at the first line and behind REPAIR, and follows commands to the places where
 * execution could go on, checking operands and recording label searches on the way. Two closing
 * passes use these records to find jumps that land on operand lines and reached lines that do
 * nothing. The way read() consumes lines must agree with the command handlers, or the walk loses
 * step with real execution.
 */
#include "lang/program_checker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "lang/syntax/command_signatures.h"
#include "lang/syntax/keyword_suggestion.h"
#include "lang/syntax/numbers.h"
#include "lang/syntax/visible_text.h"
#include "platform/sound/music_string.h"

namespace kemt {
namespace {

constexpr std::size_t NOT_FOUND = ProgramText::NOT_FOUND;
// Marks an entry of laterLabel_ that is not worked out yet. It must differ from NOT_FOUND, which
// is a finished answer there: no label line follows.
constexpr std::size_t NOT_COMPUTED = NOT_FOUND - 1;
constexpr int LAST_CELL_INDEX = 1000;
constexpr double LAST_PORT = 65535;

// An id without an entry in KEYWORDS gives an empty text, so messages built with it carry no
// keyword.
std::string_view keywordOf(CommandId id) {
  for (const KeywordEntry& entry : KEYWORDS) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of nothing but blanks has to leave here, because substr from npos would throw. Past this
  // point find_last_not_of is sure to find a character.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The integers of a kind that mean something, and what another one does.
struct MeaningfulValues {
  OperandKind kind;
  int low, high;          // the values that mean something
  int gapLow, gapHigh;    // values between them that mean nothing; gapLow > gapHigh for none
  Severity severity;
  std::string_view otherwise;  // what a value outside them is and does
};

// A gap from 1 down to 0 contains no integer, so the gap test in checkOperand is false for any
// value.
constexpr int NO_GAP_LOW = 1, NO_GAP_HIGH = 0;
// The largest 16-bit integer. Values are rounded to 16 bits before the comparison, so this upper
// bound can never be exceeded.
constexpr int NO_LIMIT = 32767;

const MeaningfulValues MEANINGFUL_VALUES[] = {
    {OperandKind::Colour, 0, 255, NO_GAP_LOW, NO_GAP_HIGH, Severity::Warning,
     "is no colour: palette indices are 0 to 255 at most"},
    {OperandKind::ScreenMode, 0, NO_LIMIT, 5, 6, Severity::Error,
     "names no screen mode (5, 6 and negative numbers name none): a fatal error"},
    {OperandKind::PaletteLevel, 0, 63, NO_GAP_LOW, NO_GAP_HIGH, Severity::Error,
     "is outside the palette levels 0 to 63: a fatal error"},
    {OperandKind::PaletteEntry, 0, 255, NO_GAP_LOW, NO_GAP_HIGH, Severity::Error,
     "is no palette entry of any screen mode (0 to 255): a fatal error"},
    {OperandKind::WindowStyle, 1, 4, NO_GAP_LOW, NO_GAP_HIGH, Severity::Warning,
     "is none of the window styles 1 to 4: windows get no frame, and boxes are not drawn"},
    {OperandKind::Duration, 0, NO_LIMIT, NO_GAP_LOW, NO_GAP_HIGH, Severity::Error,
     "is below 0: a negative duration is a fatal error"},
    {OperandKind::TextPlace, 1, NO_LIMIT, NO_GAP_LOW, NO_GAP_HIGH, Severity::Error,
     "is off every text screen, whose rows and columns count from 1: a fatal error"},
};

// Null means that the kind has no range of its own, and checkOperand then skips the range test.
const MeaningfulValues* meaningfulValuesOf(OperandKind kind) {
  for (const MeaningfulValues& entry : MEANINGFUL_VALUES) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

// These words are not commands but still have a use, so checkUnknownLines does not report them as
// lines that do nothing.
bool isMarkerWord(OperandWord word) {
  return word == OperandWord::EndIf || word == OperandWord::EndKeyWait || word == OperandWord::Repair;
}

// The lines one command reads, taken apart as its handler reads them.
struct CommandReading {
  CommandId id = CommandId::Unknown;
  std::vector<std::pair<std::size_t, OperandKind>> operands;
  // The label line is NOT_FOUND when ENDKEYWAIT stands where the label should be.
  std::vector<std::pair<std::size_t, std::size_t>> keyPairs;  // key line, label line
  std::size_t after = 0;  // the first line after all of the command's lines
  bool complete = true;   // false when the text ends inside them
  bool keyTableEnded = true;  // KEYWAIT: a line ENDKEYWAIT ends the table
};

// One search of a label: the command, its label line and the line found.
struct LabelSearch {
  std::size_t command;
  std::size_t labelLine;
  std::size_t target;
};

// Holds the state of one check. The roles describe the text as written from the top, while
// visited_ describes what the walk reaches; the two can disagree, because a jump may land among
// lines that another command reads as operands. run() moves the findings out at its end, so an
// object serves a single run.
class Checker {
 public:
  explicit Checker(const ProgramText& program)
      : program_(program),
        lineCount_(program.lineCount()),
        role_(lineCount_, Role::Unread),
        ownerOf_(lineCount_, NOT_FOUND),
        visited_(lineCount_, false) {
    // One such command anywhere turns the capture on for the whole check, even if the walk never
    // reaches it, because the walk does not track in which order commands run.
    for (std::size_t line = 0; line < lineCount_; ++line) {
      if (program_.facts(line).command == CommandId::EnUnkCom) captureOn_ = true;
    }
  }

  std::vector<Finding> run() {
    if (lineCount_ == 0) {
      report(0, Severity::Error, "the program is empty: loading it is a fatal error");
      return std::move(findings_);
    }
    // The roles have to be complete before checkSearchTargets and laterLabelLine ask for them.
    markWrittenRoles();
    std::vector<std::size_t> pending{0};
    const std::size_t repair = program_.repairLine();
    if (repair == NOT_FOUND) {
      report(0, Severity::Error,
             "no line REPAIR: the first repair pass (after a drag, a close, CLOSE or DOREPAIR) "
             "ends the run");
    } else if (repair + 1 == lineCount_) {
      // Without a line behind REPAIR there is no second starting point, so nothing is added to the
      // walk.
      report(repair, Severity::Error,
             "nothing follows REPAIR: a repair pass runs off the end of the text");
    } else {
      pending.push_back(repair + 1);
    }
    while (!pending.empty()) {
      const std::size_t line = pending.back();
      pending.pop_back();
      // A line can be pushed several times before its turn comes. Following it once is enough, and
      // it is what ends the walk in a program with loops.
      if (visited_[line]) continue;
      visited_[line] = true;
      for (const std::size_t next : follow(line)) {
        // A successor is an index and may equal lineCount_, for example behind a label on the last
        // line. It must not reach visited_, so the command that leads there is reported instead.
        if (next >= lineCount_) {
          reportRunOff(line);
        } else {
          pending.push_back(next);
        }
      }
    }
    // Both passes need the finished walk: the first reads searches_, the second reads visited_ and
    // labels_.
    checkSearchTargets();
    checkUnknownLines();
    // The walk reports in the order it reaches lines. The stable sort brings findings into text
    // order and keeps those of one line in the order they were made.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.lineNumber < b.lineNumber; });
    return std::move(findings_);
  }

 private:
  // Where a key table that reaches a key line ends, for the key lines followed.
  struct KeyTableEnd {
    std::size_t after;
    bool complete;
  };
  using KeyTableEnds = std::unordered_map<std::size_t, KeyTableEnd>;

  // The first two lines of each spelling.
  using SpellingIndex = std::unordered_map<std::string_view, std::array<std::size_t, 2>>;

  // How the program reads when taken from the top, one command after another.
  enum class Role : std::uint8_t { Unread, Command, Operand };

  void report(std::size_t line, Severity severity, std::string text) {
    // Lines are indices from 0 inside the checker and numbers from 1 in findings; numberOf makes
    // the same step for numbers inside messages.
    findings_.push_back({line + 1, severity, std::move(text)});
  }

  std::string shown(std::size_t line) const { return "'" + visibleText(program_.line(line)) + "'"; }
  static std::string numberOf(std::size_t line) { return std::to_string(line + 1); }

  // The command of a line; while the capture may be on, cut before its apostrophe.
  CommandId commandAt(std::size_t line) const {
    if (!captureOn_) return program_.facts(line).command;
    const std::string_view upper = program_.upperLine(line);
    // Without an apostrophe find returns npos, and substr then keeps the whole line.
    return lookupCommand(upper.substr(0, upper.find('\'')));
  }

  // The number of lines an unknown line takes along while the capture is on.
  std::size_t capturedLinesAt(std::size_t line) const {
    if (!captureOn_) return 0;
    const std::string_view upper = program_.upperLine(line);
    // The count stands behind the last apostrophe, while commandAt cuts at the first. With the
    // capture on, FOO'1'3 is looked up as FOO and, being unknown, takes 3 lines along.
    const std::size_t last = upper.rfind('\'');
    if (last == std::string_view::npos) return 0;
    const auto count = parseNumber(upper.substr(last + 1));
    const auto rounded = count ? roundToInteger(*count) : std::nullopt;
    // An overflowing count, one outside 16 bits, zero and a negative count all take no lines.
    return rounded && *rounded > 0 ? std::size_t(*rounded) : 0;
  }

  // Reads the command at a line. With the tables followed so far, a key
  // table that runs into a key line already followed ends there: the rest
  // of it has been followed, and its end is known.
  CommandReading read(std::size_t line, const KeyTableEnds* followedTables = nullptr) const {
    CommandReading reading;
    reading.id = commandAt(line);
    std::size_t next = line + 1;
    // Adds the next line as an operand, or marks the reading incomplete when the text has ended.
    // Callers stop at the first false, so `next` never passes lineCount_.
    auto take = [&](OperandKind kind) {
      if (next >= lineCount_) {
        reading.complete = false;
        return false;
      }
      reading.operands.emplace_back(next++, kind);
      return true;
    };
    const CommandSignature& signature = signatureOf(reading.id);
    if (reading.id == CommandId::Unknown) {
      for (std::size_t i = capturedLinesAt(line); i > 0; --i) {
        if (!take(OperandKind::Text)) break;
      }
    } else if (signature.layout == OperandLayout::VariableValue) {
      // The name line decides how many lines follow: a number variable brings a number line, a
      // text variable a text line, and any other name nothing. take() has already moved on, so the
      // name is at next - 1.
      if (take(OperandKind::AnyTarget)) {
        const OperandWord name = program_.facts(next - 1).word;
        if (isNumberVariable(name)) take(OperandKind::Number);
        if (isTextVariable(name)) take(OperandKind::Text);
      }
    } else if (signature.layout == OperandLayout::KeyPairs) {
      for (;;) {
        if (next >= lineCount_) {
          reading.complete = false;
          break;
        }
        // ENDKEYWAIT is looked for before the known tables, and it is recorded as an operand so
        // that markWrittenRoles does not take it for a command.
        if (program_.facts(next).word == OperandWord::EndKeyWait) {
          reading.operands.emplace_back(next++, OperandKind::Text);
          break;
        }
        if (followedTables != nullptr) {
          if (const auto known = followedTables->find(next); known != followedTables->end()) {
            reading.after = known->second.after;
            reading.complete = known->second.complete;
            return reading;
          }
        }
        const std::size_t key = next++;
        reading.operands.emplace_back(key, OperandKind::Text);
        if (next >= lineCount_) {
          reading.complete = false;
          break;
        }
        // ENDKEYWAIT in the place of a label still ends the table. The key is kept with NOT_FOUND
        // as its label, so that follow() can warn about it.
        if (program_.facts(next).word == OperandWord::EndKeyWait) {
          reading.keyPairs.emplace_back(key, NOT_FOUND);
          reading.operands.emplace_back(next++, OperandKind::Text);
          break;
        }
        reading.keyPairs.emplace_back(key, next);
        reading.operands.emplace_back(next++, OperandKind::Label);
      }
    } else {
      for (const OperandKind kind : signature.operands()) {
        if (!take(kind)) break;
      }
    }
    reading.after = next;
    return reading;
  }

  void markWrittenRoles() {
    std::size_t line = 0;
    while (line < lineCount_) {
      role_[line] = Role::Command;
      // Read without the known tables, so that a key table is taken apart in full and all its
      // lines get their role and owner.
      const CommandReading reading = read(line);
      for (const auto& [operand, kind] : reading.operands) {
        role_[operand] = Role::Operand;
        ownerOf_[operand] = line;
      }
      // `after` is at least line + 1, and it equals lineCount_ when the text ends inside a
      // command, so the loop always ends.
      line = reading.after;
    }
  }

  // Checks the command at a line and returns the lines execution can go on at.
  std::vector<std::size_t> follow(std::size_t line) {
    const CommandReading reading = read(line, &followedTables_);
    if (reading.id == CommandId::KeyWait) {
      // Recorded before the test for completeness, so that a table running off the text is known
      // as well, and a later one that runs into it is reported without being read again.
      for (const auto& [key, labelLine] : reading.keyPairs) followedTables_[key] = {reading.after, reading.complete};
    }
    const std::string_view keyword = keywordOf(reading.id);
    if (!reading.complete) {
      if (reading.id == CommandId::KeyWait) {
        report(line, Severity::Error,
               "KEYWAIT without a later ENDKEYWAIT: its table runs off the end of the text");
      } else if (reading.id == CommandId::Unknown) {
        report(line, Severity::Error,
               "the captured lines of " + shown(line) + " run past the end of the text");
      } else {
        report(line, Severity::Error,
               std::string(keyword) + " reads " + std::to_string(expectedOperands(reading)) +
                   " operand lines, but the text ends after line " + numberOf(lineCount_ - 1));
      }
      // Execution cannot get past a command whose lines are missing, so there is no successor.
      // Leaving here also lets the code below rely on all operands being present.
      return {};
    }
    for (const auto& [operand, kind] : reading.operands) checkOperand(reading.id, operand, kind);
    checkCommandShape(line, reading);

    const CommandSignature& signature = signatureOf(reading.id);
    switch (signature.flow) {
      case CommandFlow::Next:
        return {reading.after};
      case CommandFlow::Stops:
        return {};
      case CommandFlow::Goto: {
        const std::size_t labelLine = reading.operands.front().first;
        // This search starts at the top of the text, so it can find a label above the command, and
        // also the command's own label line if that is written in upper case.
        const std::size_t target = search(line, labelLine, 0);
        if (target == NOT_FOUND) return {};
        return {target + 1};
      }
      case CommandFlow::FieldJump: {
        const std::size_t labelLine = reading.operands.back().first;
        const std::size_t target = search(line, labelLine, labelLine + 1);
        // The jump is only one of two ways on. With the label missing, the walk still goes on
        // behind the command and checks what follows there.
        if (target == NOT_FOUND) return {reading.after};
        return {reading.after, target + 1};
      }
      case CommandFlow::SkipToEndIf: {
        const std::size_t endIf = program_.findEndIf(reading.after);
        if (endIf == NOT_FOUND) {
          report(line, Severity::Error,
                 std::string(keyword) + " without a later ENDIF: when the condition fails, the skip "
                 "runs off the end of the text" + nearEndIfHint(reading.after));
          return {reading.after};
        }
        // The condition is not evaluated: the lines inside the block and those behind ENDIF both
        // count as reachable.
        return {reading.after, endIf + 1};
      }
      case CommandFlow::KeyTable: {
        std::vector<std::size_t> next{reading.after};
        for (const auto& [key, labelLine] : reading.keyPairs) {
          if (labelLine == NOT_FOUND) {
            report(key, Severity::Warning,
                   "key line " + shown(key) + " has no label line: ENDKEYWAIT follows it");
            continue;
          }
          // The search starts behind this key's own label line, so it may still pass over, or stop
          // at, later lines of the same table.
          const std::size_t target = search(line, labelLine, labelLine + 1);
          if (target != NOT_FOUND) next.push_back(target + 1);
        }
        return next;
      }
    }
    return {};
  }

  static std::size_t expectedOperands(const CommandReading& reading) {
    const CommandSignature& signature = signatureOf(reading.id);
    // The signature cannot give a fixed count here, since the name line decides it; 2 stands for
    // the name and its value.
    if (signature.layout == OperandLayout::VariableValue) return 2;
    return signature.operandCount;
  }

  // Searches a label as the interpreter does; reports a label that is never found.
  std::size_t search(std::size_t command, std::size_t labelLine, std::size_t from) {
    const std::size_t target = program_.findLabel(labelLine, from);
    const std::string_view keyword = keywordOf(commandAt(command));
    if (target != NOT_FOUND) {
      // The search is kept for checkSearchTargets. The target also goes into labels_, which keeps
      // checkUnknownLines from reporting a line that serves as a label.
      searches_.push_back({command, labelLine, target});
      labels_.insert(target);
      return target;
    }
    std::string text = std::string(keyword) + " label " + shown(labelLine) + " is never found";
    // Searches that do not start at the top start at labelLine + 1, so the number of the label
    // line is the right one to name.
    if (from > 0) text += " after line " + numberOf(labelLine) + " (the search goes forward only)";
    text += missingLabelHint(labelLine, from);
    report(command, Severity::Error, text + ": the search runs off the end of the text");
    return NOT_FOUND;
  }

  // Why a label line the author may have meant does not match.
  std::string missingLabelHint(std::size_t labelLine, std::size_t from) {
    // The hints go from the closest match to the loosest: the same text above the start of the
    // search, then a line that differs by lower-case letters, then one that differs by blanks
    // around it. The first that applies is returned.
    const std::size_t above = program_.findLabel(labelLine, 0);
    if (above != NOT_FOUND && above < from) return "; line " + numberOf(above) + " reads it, above the search";
    const std::string wanted = toUpperAscii(program_.line(labelLine));
    buildSpellingIndex();
    if (const std::size_t line = spellingOtherThan(lowerCaseSpelling_, wanted, labelLine); line != NOT_FOUND) {
      return "; line " + numberOf(line) + " reads " + shown(line) +
             ", but only a label line written in upper case is found";
    }
    if (const std::size_t line = spellingOtherThan(blankedSpelling_, trimmed(wanted), labelLine);
        line != NOT_FOUND) {
      return "; line " + numberOf(line) + " reads " + shown(line) + ", and blanks count";
    }
    return "";
  }

  // The first line of a spelling that is not the given line.
  static std::size_t spellingOtherThan(const SpellingIndex& index, std::string_view text, std::size_t line) {
    const auto found = index.find(text);
    if (found == index.end()) return NOT_FOUND;
    // The label line that is being searched for can be in the index itself. Two lines per spelling
    // are enough to name another one; the second may be NOT_FOUND.
    return found->second[0] != line ? found->second[0] : found->second[1];
  }

  std::string nearEndIfHint(std::size_t from) {
    buildSpellingIndex();
    // The binary search relies on buildSpellingIndex adding these lines in ascending order.
    const auto found = std::lower_bound(blankedEndIfs_.begin(), blankedEndIfs_.end(), from);
    if (found == blankedEndIfs_.end()) return "";
    return " (line " + numberOf(*found) + " reads " + shown(*found) + ", which is not ENDIF)";
  }

  static void remember(SpellingIndex& index, std::string_view text, std::size_t line) {
    // try_emplace leaves an existing entry as it is, so the slots fill in text order and a third
    // line of the same spelling is ignored.
    auto& lines = index.try_emplace(text, std::array{NOT_FOUND, NOT_FOUND}).first->second;
    if (lines[0] == NOT_FOUND) {
      lines[0] = line;
    } else if (lines[1] == NOT_FOUND) {
      lines[1] = line;
    }
  }

  // The first line of each spelling that a label or ENDIF search passes
  // over: with lower-case letters, or with blanks around it.
  void buildSpellingIndex() {
    // The index is built at the first hint that needs it, so a program whose searches all succeed
    // does not pay for it.
    if (spellingIndexBuilt_) return;
    spellingIndexBuilt_ = true;
    for (std::size_t line = 0; line < lineCount_; ++line) {
      const std::string_view upper = program_.upperLine(line);
      // The keys are views of the program's upper-cased lines, so the program must stay unchanged
      // while the checker lives. A line " ok " enters both indexes: here as " OK " and below as
      // "OK".
      if (program_.line(line) != upper) remember(lowerCaseSpelling_, upper, line);
      const std::string_view bare = trimmed(upper);
      if (bare != upper && !bare.empty()) {
        remember(blankedSpelling_, bare, line);
        if (bare == "ENDIF") blankedEndIfs_.push_back(line);
      }
    }
  }

  void reportRunOff(std::size_t line) {
    // A command can have several successors past the end; it is reported for the first one only.
    if (!runOffReported_.insert(line).second) return;
    report(line, Severity::Error,
           "execution can run off the end of the text from this command: end the program with "
           "CLOSE or END, or jump back");
  }

  // Reports an operand line that does not stand for what its command takes.
  void checkOperand(CommandId id, std::size_t line, OperandKind kind) {
    const LineFacts& facts = program_.facts(line);
    const std::string keyword(keywordOf(id));
    const std::string_view upper = program_.upperLine(line);
    // Kinds that are not plain numeric inputs are finished inside this switch. The numeric kinds
    // break out of it and share the checks below.
    switch (kind) {
      case OperandKind::Text:
      case OperandKind::Label:
        return;
      case OperandKind::MusicText:
        checkMusicText(line);
        return;
      case OperandKind::NumberTarget:
      case OperandKind::ColourTarget:
        if (isNumberVariable(facts.word)) return;
        // SETCOL can take a result only where the command stores a colour; for a plain number
        // target it is reported like any other line.
        if (kind == OperandKind::ColourTarget && facts.word == OperandWord::SetCol) return;
        report(line, Severity::Warning,
               keyword + " stores into " + shown(line) + ", which is no number variable (VAR1 to VAR4"
               + (kind == OperandKind::ColourTarget ? " or SETCOL" : "") + "): the result is dropped");
        return;
      case OperandKind::TextTarget:
        if (isTextVariable(facts.word)) return;
        report(line, Severity::Warning,
               keyword + " stores into " + shown(line) +
                   ", which is no text variable (VAR5 to VAR7): the result is dropped");
        return;
      case OperandKind::AnyTarget:
        if (isNumberVariable(facts.word) || isTextVariable(facts.word)) return;
        if (id == CommandId::VarIs) {
          report(line, Severity::Warning,
                 "VARIS names " + shown(line) + ", which is no variable: VARIS reads no value line, "
                 "so the next line runs as a command");
        } else if (id == CommandId::FileInp) {
          report(line, Severity::Warning,
                 "FILEINP stores into " + shown(line) + ", which is no variable: the line read is dropped");
        }
        return;
      case OperandKind::CompareRight:
        // The value of a variable or of the drawing colour is known only at run time, so only
        // written numbers can be judged.
        if (isNumberVariable(facts.word) || facts.word == OperandWord::SetCol) return;
        if (facts.numberOverflows) {
          report(line, Severity::Error, shown(line) + " is too large for a number: IF=THEN fails on it");
        } else if (!roundToInteger(facts.number)) {
          report(line, Severity::Error,
                 "IF=THEN rounds its right side " + shown(line) +
                     " to an integer, and outside -32768 to 32767 that is a fatal error");
        }
        return;
      case OperandKind::Number:
      case OperandKind::Integer:
      case OperandKind::CellIndex:
      case OperandKind::Port:
      case OperandKind::Value:
      case OperandKind::Colour:
      case OperandKind::ScreenMode:
      case OperandKind::PaletteLevel:
      case OperandKind::PaletteEntry:
      case OperandKind::WindowStyle:
      case OperandKind::Duration:
      case OperandKind::TextPlace:
        break;
    }
    if (isNumberVariable(facts.word)) return;
    if (facts.word == OperandWord::SetCol) {
      // Elsewhere SETCOL stands for the drawing colour, whose value is not known here, so the
      // range checks below are skipped for it.
      if (kind == OperandKind::Value) {
        report(line, Severity::Warning,
               "SETCOL reads as the number 0 here: " + keyword + " takes VAR1 to VAR4 or numbers");
      }
      return;
    }
    if (isTextVariable(facts.word)) {
      report(line, Severity::Warning,
             shown(line) + " is a text variable: as a number operand of " + keyword + " it reads as 0");
      return;
    }
    if (facts.numberOverflows) {
      report(line, Severity::Error, shown(line) + " is too large for a number: " + keyword + " fails on it");
      return;
    }
    // These warnings do not return, because the number that is read still has to suit its kind. An
    // empty line as a window style gets two findings: it reads as 0, and 0 is none of the styles 1
    // to 4.
    const std::size_t length = numberTextLength(upper);
    if (upper.empty()) {
      report(line, Severity::Warning, "an empty operand line of " + keyword + " reads as the number 0");
    } else if (length == 0) {
      report(line, Severity::Warning,
             shown(line) + " is no number (nor VAR1 to VAR4" +
                 (kind == OperandKind::Value ? "" : " or SETCOL") + "): " + keyword + " reads it as 0");
    } else if (length < upper.size()) {
      report(line, Severity::Warning,
             shown(line) + " is not wholly a number: " + keyword + " reads it as " +
                 std::string(trimmed(formatNumber(facts.number))));
    }
    const double value = facts.number;
    const auto rounded = roundToInteger(facts.number);
    const MeaningfulValues* meaningful = meaningfulValuesOf(kind);
    // This has to be the first branch: the later ones dereference `rounded` for the same kinds,
    // and it is empty for a number outside 16 bits.
    if ((kind == OperandKind::Integer || kind == OperandKind::CellIndex || meaningful != nullptr) && !rounded) {
      report(line, Severity::Error,
             shown(line) + " is outside -32768 to 32767: " + keyword + " rounds it to an integer, a fatal error");
    } else if (kind == OperandKind::CellIndex && (*rounded < 0 || *rounded > LAST_CELL_INDEX)) {
      report(line, Severity::Error, shown(line) + " is no data cell (0 to 1000): a fatal error");
    } else if (kind == OperandKind::Port && !(std::nearbyint(value) >= 0 && std::nearbyint(value) <= LAST_PORT)) {
      report(line, Severity::Error, shown(line) + " is no port (0 to 65535): a fatal error");
    } else if (meaningful != nullptr) {
      const int integer = *rounded;
      // The rounded number is what counts. A screen mode of 5.4 becomes 5, lies within the gap 5
      // to 6 and is reported, while 4 and 7 pass.
      if (integer < meaningful->low || integer > meaningful->high ||
          (integer >= meaningful->gapLow && integer <= meaningful->gapHigh)) {
        report(line, meaningful->severity, keyword + " " + shown(line) + " " + std::string(meaningful->otherwise));
      }
    }
  }

  // A music string that the speaker cannot play ends the run; its line is
  // played as written, a variable's name included.
  void checkMusicText(std::size_t line) {
    const std::string_view text = program_.line(line);
    // The line is parsed with default settings and does not depend on any other PLAY in the
    // program.
    const MusicString music = parseMusicString(text, MusicSettings{});
    if (music.error == MusicStringError::None) return;
    std::string finding = "PLAY " + shown(line) + ": " + musicStringFault(text, music.error, music.errorOffset) +
                          ": a fatal error";
    if (isTextVariable(program_.facts(line).word)) {
      finding += "; PLAY plays its line as written, not the text of " + std::string(program_.upperLine(line));
    }
    report(line, Severity::Error, finding);
  }

  // What a command's operands mean together.
  void checkCommandShape(std::size_t line, const CommandReading& reading) {
    if (reading.id == CommandId::Calc) {
      // follow() calls this only for complete readings, so the three operands exist. Their order,
      // left, operator, right, comes from the command's signature.
      const auto [left, leftKind] = reading.operands[0];
      const auto [op, opKind] = reading.operands[1];
      const auto [right, rightKind] = reading.operands[2];
      // The operator is compared as written, so a sign with a blank beside it is reported too.
      const std::string_view symbol = program_.line(op);
      if (symbol != "+" && symbol != "-" && symbol != "*" && symbol != "/") {
        report(op, Severity::Warning,
               "CALC operator " + shown(op) + " is none of + - * /: nothing is computed, and the last "
               "result of any CALC is stored");
      }
      if (!isNumberVariable(program_.facts(left).word) && !isNumberVariable(program_.facts(right).word)) {
        report(line, Severity::Warning,
               "CALC stores its result into the left operand, else the right one; neither is VAR1 to "
               "VAR4, so the result is dropped");
      }
    }
    if (reading.id == CommandId::KeyWait) {
      for (const auto& [key, labelLine] : reading.keyPairs) {
        const std::string_view text = program_.line(key);
        // Two characters are accepted only when the first is the byte 0. An empty key line and a
        // single character raise no finding.
        const bool extendedKey = text.size() == 2 && text.front() == '\0';
        if (text.size() > 1 && !extendedKey) {
          report(key, Severity::Warning,
                 "key line " + shown(key) + " never matches a key: a key is one character, or the "
                 "byte 0 and a scan code");
        }
      }
    }
  }

  // The case trap: a search that finds an operand line instead of the label below.
  void checkSearchTargets() {
    for (const LabelSearch& found : searches_) {
      // Only a search that ends on an operand line is of interest; any other target is taken for a
      // real label.
      if (role_[found.target] != Role::Operand) continue;
      const std::string keyword(keywordOf(commandAt(found.command)));
      std::string text;
      if (found.target == found.labelLine) {
        text = keyword + " " + shown(found.labelLine) + " finds its own operand line and goes on right "
               "after itself";
      } else {
        text = keyword + " " + shown(found.labelLine) + " finds line " + numberOf(found.target) +
               ", an operand of the command at line " + numberOf(ownerOf_[found.target]);
      }
      const std::size_t label = laterLabelLine(found);
      if (label != NOT_FOUND) {
        text += ", not the label at line " + numberOf(label) +
                ": operand lines written in upper case equal the label; write them in lower case";
      }
      report(found.command, Severity::Warning, text);
    }
  }

  // The first line after the one found that equals it and is no operand;
  // the lines passed on the way learn the answer too, so that each line is passed once.
  std::size_t laterLabelLine(const LabelSearch& found) {
    // Sized on first use; run() has already returned for an empty program, so an empty vector here
    // means that it is not set up yet.
    if (laterLabel_.empty()) laterLabel_.assign(lineCount_, NOT_COMPUTED);
    std::vector<std::size_t> passed;
    std::size_t line = found.target;
    std::size_t result = NOT_FOUND;
    // All lines on this chain have the same text, so the answer depends on the line and not on the
    // search that led to it. With equal operand lines at 4 and 8 and a label at 12, starting from
    // 4 stores 12 for both, and a later search that ended on 8 reads its answer at once.
    while (laterLabel_[line] == NOT_COMPUTED) {
      passed.push_back(line);
      const std::size_t next = program_.findLabel(found.labelLine, line + 1);
      if (next == NOT_FOUND || role_[next] != Role::Operand) {
        result = next;
        break;
      }
      line = next;
    }
    // After the break the entry of `line` is still not computed and `result` stands. If the loop
    // ended at a line with a known answer, that answer is taken over.
    if (laterLabel_[line] != NOT_COMPUTED) result = laterLabel_[line];
    for (const std::size_t each : passed) laterLabel_[each] = result;
    return result;
  }

  void checkUnknownLines() {
    if (captureOn_) return;  // unknown lines may be calls that another program serves
    for (std::size_t line = 0; line < lineCount_; ++line) {
      // Lines that the walk never reached as commands are left out: operands, and code that no
      // path leads to.
      if (!visited_[line] || commandAt(line) != CommandId::Unknown) continue;
      const std::string_view upper = program_.upperLine(line);
      const LineFacts& facts = program_.facts(line);
      // An empty line, a marker and the target of a successful search are harmless when execution
      // runs through them, so they give no finding.
      if (upper.empty() || isMarkerWord(facts.word) || labels_.count(line) > 0) continue;
      const std::string_view bare = trimmed(upper);
      // Blanks count in the comparison with keywords, so a blank before or after a keyword makes
      // the line unknown. This case gets a message of its own, as the word itself is right.
      if (bare != upper && !bare.empty() &&
          (lookupCommand(bare) != CommandId::Unknown || isMarkerWord(operandWordOf(bare)))) {
        report(line, Severity::Warning,
               shown(line) + " is no command: the blanks around " + std::string(bare) +
                   " make the line unknown, and it does nothing");
      } else {
        std::string finding = shown(line) + " is no command, and no jump lands on it as a label: the line does nothing";
        // A line that reads as an operand from the top can still be reached as a command through a
        // jump. It is reported, but without a keyword suggestion.
        if (role_[line] != Role::Operand) {
          if (const auto meant = keywordOneEditFrom(upper)) finding += "; did you mean " + std::string(*meant) + "?";
        }
        report(line, Severity::Warning, finding);
      }
    }
  }

  // Held by reference, so the program has to outlive the checker.
  const ProgramText& program_;
  // Members are initialised in the order of their declaration. This one must stay above role_,
  // ownerOf_ and visited_, which take their size from it.
  const std::size_t lineCount_;
  bool captureOn_ = false;
  std::vector<Role> role_;
  std::vector<std::size_t> ownerOf_;  // the command that reads an operand line, as written
  std::vector<bool> visited_;         // command lines execution can reach
  std::vector<LabelSearch> searches_;
  KeyTableEnds followedTables_;  // tables that overlap are followed once
  std::vector<std::size_t> laterLabel_;  // per operand line found by a search: the label line after it
  // Lines on which a successful label search has landed, operand lines included.
  std::set<std::size_t> labels_;
  std::set<std::size_t> runOffReported_;
  std::vector<Finding> findings_;
  bool spellingIndexBuilt_ = false;
  SpellingIndex lowerCaseSpelling_;  // by the upper-cased text
  SpellingIndex blankedSpelling_;    // by the text without its blanks
  // Lines that read ENDIF once their blanks are removed, in ascending order, for the hint about a
  // missing ENDIF.
  std::vector<std::size_t> blankedEndIfs_;
};

}  // namespace

std::vector<Finding> checkProgram(const ProgramText& program) { return Checker(program).run(); }

}  // namespace kemt

// The commands of text files, directory listings, directories and DOS
// command lines. Each one runs within its step; the three file commands
// open the work file 21 and close it again before they end.
#include "lang/commands.h"

#include "kernel/base/error_texts.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/waits.h"
#include "lang/operands.h"
#include "lang/syntax/numbers.h"
#include "lang/syntax/visible_text.h"
#include "platform/video/video_console.h"

namespace kemt {
namespace {

constexpr std::size_t MAX_SHELL_LINE_BYTES = 124;
// The longest text the language's strings can hold.
constexpr std::size_t MAX_TEXT_BYTES = 32767;
constexpr std::string_view LINE_END = "\r\n";

// The command interpreter prints on the current screen and takes its keys
// from the machine's keyboard through the kernel's waits, as long as it takes.
class ShellConsole final : public VideoConsole {
 public:
  explicit ShellConsole(Machine& machine) : VideoConsole(machine.pc.video), machine_(machine) {}

  std::string waitForKey() override { return kemt::waitForKey(machine_); }
  void report(std::string_view line) override { machine_.pc.report(line); }

 private:
  Machine& machine_;
};

// Stores a result in a target line that names VAR5 to VAR7; other targets drop it.
void storeText(Machine& machine, std::size_t targetLine, std::string text) {
  const OperandWord word = machine.current().programText.facts(targetLine).word;
  if (isTextVariable(word)) textVariable(machine, word) = std::move(text);
}

// How the two writing commands differ.
enum class Writing { Truncate, Append };

// FILEOUT and FILEAPP: one line into a file, a number line for VAR1 to
// VAR4, a text line for VAR5 to VAR7 and, for FILEOUT only, the item itself
// in upper case for any other item.
void writeItemLine(Machine& machine, Writing writing) {
  const std::size_t nameLine = readLineIndex(machine);
  const std::size_t itemLine = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  const std::string_view name = program.line(nameLine);
  machine.errorContext.set(writing == Writing::Truncate ? error_text::FILEOUT : error_text::FILEAPP,
                           name);
  DosFiles& files = machine.pc.files;
  openOrRaise(machine.pc, file_number::WORK, name, writing == Writing::Truncate ? FileMode::Output : FileMode::Append);
  const OperandWord item = program.facts(itemLine).word;
  std::string line;
  if (isNumberVariable(item)) {
    line = formatNumber(numberVariable(machine, item)) + " ";
    line += LINE_END;
  } else if (isTextVariable(item)) {
    line = textVariable(machine, item);
    line += LINE_END;
  } else if (writing == Writing::Truncate) {
    line = program.upperLine(itemLine);
    line += LINE_END;
  }
  if (!line.empty()) raiseIfFailed(files.write(file_number::WORK, line));
  raiseIfFailed(files.close(file_number::WORK));  // the disk is full
}

void commandFileOut(Machine& machine, Step&) { writeItemLine(machine, Writing::Truncate); }

void commandFileApp(Machine& machine, Step&) { writeItemLine(machine, Writing::Append); }

// FILEINP: line n of a file into a variable; n of 1 or less reads the first
// line, and a file that ends before line n clears the target.
void commandFileInp(Machine& machine, Step&) {
  const std::size_t nameLine = readLineIndex(machine);
  const std::int16_t lineNumber = readIntegerOperand(machine);
  const std::size_t targetLine = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  // The context names the operand as written, before a variable stands in for it.
  machine.errorContext.set(error_text::FILEINP, program.upperLine(nameLine));
  const std::string name = nameOperand(machine, nameLine);
  const OperandWord target = program.facts(targetLine).word;
  DosFiles& files = machine.pc.files;
  openOrRaise(machine.pc, file_number::WORK, name, FileMode::Input);
  for (int skipped = 1; skipped < lineNumber && !files.atEnd(file_number::WORK); ++skipped) {
    files.readLine(file_number::WORK);
  }
  if (files.atEnd(file_number::WORK)) {
    files.close(file_number::WORK);
    if (isNumberVariable(target)) numberVariable(machine, target) = 0;
    if (isTextVariable(target)) textVariable(machine, target).clear();
    return;
  }
  if (isNumberVariable(target)) {
    // Only blanks and line ends left: input past the end of the file.
    const std::optional<std::string> item = files.readNumberItem(file_number::WORK);
    if (!item) raiseRuntimeError("only blanks and line ends are left from line " + std::to_string(lineNumber) +
                                   " of " + visibleText(name) + ": no number to read");
    const std::optional<float> value = parseNumber(*item);
    if (!value) raiseRuntimeError("'" + visibleText(*item) + "' is too large for a number");
    numberVariable(machine, target) = *value;
  } else if (isTextVariable(target)) {
    textVariable(machine, target) = files.readLine(file_number::WORK).value_or(std::string());
  }
  files.close(file_number::WORK);
}

// IFFILETYP=: goes on when the extension of the name in a text variable,
// everything after its first period as the name holds it, equals the type
// in upper case; no extension counts as DIRECTORY. Otherwise skips to ENDIF.
void commandIfFileTyp(Machine& machine, Step&) {
  const std::size_t nameLine = readLineIndex(machine);
  const std::size_t typeLine = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  const OperandWord word = program.facts(nameLine).word;
  const std::string_view tested = isTextVariable(word) ? std::string_view(textVariable(machine, word))
                                                       : std::string_view();
  const std::size_t period = tested.find('.');
  std::string_view extension = period == std::string_view::npos ? std::string_view() : tested.substr(period + 1);
  if (extension.empty()) extension = "DIRECTORY";
  if (extension != program.upperLine(typeLine)) skipToEndIf(machine);
}

// SEARCHTYP: starts the listing of the ordinary files that match a
// pattern and stores the first name, or the empty text when none matches.
void commandSearchTyp(Machine& machine, Step&) {
  const std::size_t patternLine = readLineIndex(machine);
  const std::size_t targetLine = readLineIndex(machine);
  DirectorySearch& search = machine.directorySearch;
  ++machine.outsideReads;
  search.pattern = nameOperand(machine, patternLine);
  search.names.clear();
  if (const auto entries = machine.pc.drives.list(search.pattern, ListingKinds::FilesOnly)) {
    for (const DirectoryEntry& entry : *entries) search.names.push_back(entry.shortName);
  }
  search.active = !search.names.empty();
  search.next = 1;
  storeText(machine, targetLine, search.active ? search.names.front() : std::string());
}

// GETNEXT: the next name of the listing; the empty text ends it, and a
// GETNEXT without an active listing is a run-time error.
void commandGetNext(Machine& machine, Step&) {
  const std::size_t targetLine = readLineIndex(machine);
  DirectorySearch& search = machine.directorySearch;
  if (!search.active) raiseRuntimeError("GETNEXT without a listing: SEARCHTYP starts one");
  std::string name;
  if (search.next < search.names.size()) {
    name = search.names[search.next++];
  } else {
    search.active = false;
  }
  storeText(machine, targetLine, std::move(name));
}

// CHDIR: a directory that does not exist changes nothing and is not reported.
void commandChDir(Machine& machine, Step&) {
  const std::size_t line = readLineIndex(machine);
  ++machine.outsideReads;
  machine.pc.drives.changeDirectory(nameOperand(machine, line));
}

void commandChDirDown(Machine& machine, Step&) {
  ShellConsole console(machine);
  machine.pc.runCommandInterpreter("/C cd ..", console);
}

// RUNINCURDIR: the program's file name gets the current directory in front.
// A name that would grow beyond the longest text is a run-time error.
void commandRunInCurDir(Machine& machine, Step&) {
  Slot& slot = machine.current();
  const std::string directory = machine.pc.drives.currentDirectoryText();
  if (directory.size() + 1 + slot.fileName.size() > MAX_TEXT_BYTES) {
    raiseRuntimeError("the file name with the directory in front would be longer than " +
                      std::to_string(MAX_TEXT_BYTES) + " characters");
  }
  slot.fileName.insert(0, directory + "\\");
}

// SHELL: runs the line with the command interpreter, or its prompt for an empty line.
void commandShell(Machine& machine, Step&) {
  const std::string_view line = readTextOperand(machine);
  if (line.size() > MAX_SHELL_LINE_BYTES) {
    raiseRuntimeError("the command line is longer than " + std::to_string(MAX_SHELL_LINE_BYTES) + " characters");
  }
  ShellConsole console(machine);
  ++machine.outsideReads;
  machine.pc.runCommandInterpreter(line.empty() ? std::string() : "/C " + std::string(line), console);
}

}  // namespace

constexpr CommandEntry FILE_ENTRIES[] = {
    {CommandId::FileOut, commandFileOut},
    {CommandId::FileApp, commandFileApp},
    {CommandId::FileInp, commandFileInp},
    {CommandId::IfFileTyp, commandIfFileTyp},
    {CommandId::SearchTyp, commandSearchTyp},
    {CommandId::GetNext, commandGetNext},
    {CommandId::ChDir, commandChDir},
    {CommandId::ChDirDown, commandChDirDown},
    {CommandId::RunInCurDir, commandRunInCurDir},
    {CommandId::Shell, commandShell},
};

constinit const CommandTable FILE_COMMANDS{FILE_ENTRIES};

}  // namespace kemt

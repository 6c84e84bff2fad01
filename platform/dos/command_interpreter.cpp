#include "platform/dos/command_interpreter.h"

#include <algorithm>

#include "platform/dos/names.h"
#include "platform/dos/host_commands.h"
#include "platform/input/keyboard.h"

namespace kemt {
namespace {

constexpr std::string_view BAD_COMMAND = "Bad command or file name";
constexpr std::string_view INVALID_DRIVE = "Invalid drive";
constexpr std::string_view INVALID_DIRECTORY = "Invalid directory";
constexpr std::string_view FILE_NOT_FOUND = "File not found";
constexpr std::string_view PARAMETER_MISSING = "Required parameter missing";
constexpr std::string_view TOO_MANY_PARAMETERS = "Too many parameters - ";
constexpr std::string_view INVALID_PARAMETER = "Invalid parameter";
constexpr std::string_view INVALID_SWITCH = "Invalid switch - /";
constexpr std::string_view ACCESS_DENIED = "Access denied";
constexpr std::string_view DUPLICATE_NAME = "Duplicate file name or file not found";
constexpr std::string_view CANNOT_MAKE_DIRECTORY = "Unable to create directory";
constexpr std::string_view CANNOT_REMOVE_DIRECTORY[] = {"Invalid path, not directory,",
                                                        "or directory not empty"};
constexpr std::string_view REMOVING_CURRENT = "Attempt to remove current directory - ";
constexpr std::string_view ONTO_ITSELF = "File cannot be copied onto itself";
constexpr std::string_view SYNTAX_ERROR = "Syntax error";
constexpr std::string_view VERSION = "KEMT DOS Version 5.00";

// Bytes that end a command word; the rest of the line starts with them.
constexpr std::string_view WORD_DELIMITERS = " \t/\\.,;=+\"[]";
// Bytes that separate arguments.
constexpr std::string_view ARGUMENT_DELIMITERS = " \t,;=";
constexpr std::size_t TAB_WIDTH = 8;
constexpr std::size_t WIDE_COLUMN = 16;
constexpr std::size_t WIDE_COLUMNS = 5;
constexpr char END_OF_TEXT = 26;

std::string_view trimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

std::string padLeft(std::string_view text, std::size_t width) {
  std::string result;
  if (text.size() < width) result.append(width - text.size(), ' ');
  return result.append(text);
}

// "D:" alone: a drive change or a drive argument.
bool isBareDrive(std::string_view text) {
  return text.size() == 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// "..", "..\.." and the like, with or without a drive letter.
bool isOnlyParentSteps(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  bool anyStep = false;
  while (!path.empty()) {
    if (path.substr(0, 2) != "..") return false;
    path.remove_prefix(2);
    anyStep = true;
    if (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
  }
  return anyStep;
}

// A name to which a file name can be appended: "", "A:", "SUB\" stay, "SUB" gets a "\".
std::string directoryPrefix(std::string_view directory) {
  if (directory.empty() || isBareDrive(directory) || directory.back() == '\\' ||
      directory.back() == '/') {
    return std::string(directory);
  }
  return std::string(directory) + "\\";
}

enum class Transfer { Reading, Writing };

// What DOS says of a device that is not ready, once Fail is chosen:
// "Not ready error writing device PRN". No one is asked to retry, since
// the device never becomes ready.
std::string notReady(Transfer transfer, std::string_view name) {
  const std::string_view part = name.substr(dos_names::lastPartStart(name));
  return std::string("Not ready error ") + (transfer == Transfer::Reading ? "reading" : "writing") + " device " +
         dos_names::upperAscii(part.substr(0, part.find('.')));
}

// The two columns of an 8.3 name in a listing: name and extension.
std::pair<std::string_view, std::string_view> nameColumns(std::string_view shortName) {
  const std::size_t period = shortName.find('.');
  if (period == std::string_view::npos) return {shortName, {}};
  return {shortName.substr(0, period), shortName.substr(period + 1)};
}

}  // namespace

CommandInterpreter::CommandInterpreter(Drives& drives, Environment environment,
                                       HostCommands hostCommands, Console& console)
    : drives_(drives),
      environment_(std::move(environment)),
      hostCommands_(hostCommands),
      console_(console) {}

// /C runs one line, /K one line and then the prompt, anything else the prompt.
void CommandInterpreter::run(std::string_view tail) {
  tail = trimLeft(tail);
  if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c')) {
    runLine(trimLeft(tail.substr(2)));
    return;
  }
  if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'K' || tail[1] == 'k')) {
    runLine(trimLeft(tail.substr(2)));
  }
  runInteractive();
}

// --- Output ----------------------------------------------------------------

void CommandInterpreter::write(std::string_view text) {
  console_.write(text);
  column_ += text.size();
}

void CommandInterpreter::endLine() {
  console_.newLine();
  column_ = 0;
}

void CommandInterpreter::print(std::string_view line) {
  write(line);
  endLine();
}

// Prints text as a file holds it: CR, LF and CR LF end lines, tabs go to
// the next multiple of eight columns.
void CommandInterpreter::printText(std::string_view text) {
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    if (end > start) write(text.substr(start, end - start));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lineFeedAfterReturn = c == '\n' && afterCarriageReturn_;
    afterCarriageReturn_ = c == '\r';
    if (c != '\r' && c != '\n' && c != '\t') continue;
    flush(i);
    start = i + 1;
    if (c == '\t') {
      write(std::string(TAB_WIDTH - column_ % TAB_WIDTH, ' '));
    } else if (!lineFeedAfterReturn) {
      endLine();
    }
  }
  flush(text.size());
}

// --- Input -----------------------------------------------------------------

// Reads a line from the keyboard with echo: Backspace takes back a
// character, ESC drops the line, Enter ends it; extended keys do nothing.
std::string CommandInterpreter::readLine() {
  std::string line;
  for (;;) {
    const std::string key = console_.waitForKey();
    if (key.size() != 1) continue;
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == key_code::ENTER) return line;
    if (c == key_code::BACKSPACE) {
      if (!line.empty()) {
        line.pop_back();
        console_.eraseBack();
        --column_;
      }
    } else if (c == key_code::ESCAPE) {
      print("\\");
      line.clear();
    } else if (c >= 32 && c != 127 && line.size() < MAX_LINE_BYTES) {
      line.push_back(char(c));
      write(key);
    }
  }
}

// Waits for Y or N in either case and echoes it.
bool CommandInterpreter::askYesNo() {
  for (;;) {
    const std::string key = console_.waitForKey();
    if (key.size() != 1) continue;
    const char answer = dos_names::upperAscii(key)[0];
    if (answer == 'Y' || answer == 'N') {
      print(std::string(1, answer));
      return answer == 'Y';
    }
  }
}

void CommandInterpreter::runInteractive() {
  exitRequested_ = false;
  while (!exitRequested_) {
    if (echoOn_) write(drives_.currentDirectoryText() + ">");
    const std::string line = readLine();
    endLine();
    if (trimLeft(line).empty()) continue;
    runLine(line);
    if (!exitRequested_ && echoOn_) endLine();
  }
}

// --- Dispatch --------------------------------------------------------------

// The command word ends at the first delimiter, so "CD.." and "DIR/W" are
// CD with ".." and DIR with /W; arguments are split at blanks, commas,
// semicolons and equals signs, and each "/" starts a switch.
CommandInterpreter::CommandLine CommandInterpreter::parse(std::string_view line) {
  CommandLine command;
  line = trimLeft(line);
  const std::size_t wordEnd = std::min(line.find_first_of(WORD_DELIMITERS), line.size());
  command.word = dos_names::upperAscii(line.substr(0, wordEnd));
  command.rest = std::string(line.substr(wordEnd));
  std::string_view rest = command.rest;
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(ARGUMENT_DELIMITERS);
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(ARGUMENT_DELIMITERS), rest.size());
    std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end);
    // "/" starts a switch, also right after a name: "*.BMP/W".
    for (std::size_t slash = token.find('/'); slash != std::string_view::npos;
         slash = token.find('/')) {
      if (slash > 0) command.arguments.emplace_back(token.substr(0, slash));
      if (slash + 1 < token.size()) {
        command.switches += dos_names::upperAscii(token.substr(slash + 1, 1));
        token.remove_prefix(slash + 2);
      } else {
        token.remove_prefix(slash + 1);
      }
    }
    if (!token.empty()) command.arguments.emplace_back(token);
  }
  return command;
}

// A drive change, an internal command from the table, or else a host command.
void CommandInterpreter::runLine(std::string_view line) {
  enum class Arguments { Names, Text };
  struct InternalCommand {
    std::string_view name;
    Handler handler;
    Arguments arguments;
    std::string_view switches;  // the switches it takes
  };
  static constexpr InternalCommand COMMANDS[] = {
      {"CD", &CommandInterpreter::changeDirectory, Arguments::Names, ""},
      {"CHDIR", &CommandInterpreter::changeDirectory, Arguments::Names, ""},
      {"DIR", &CommandInterpreter::listDirectory, Arguments::Names, "WB"},
      {"TYPE", &CommandInterpreter::typeFile, Arguments::Names, ""},
      {"COPY", &CommandInterpreter::copyFiles, Arguments::Names, "ABVY"},
      {"DEL", &CommandInterpreter::deleteFiles, Arguments::Names, ""},
      {"ERASE", &CommandInterpreter::deleteFiles, Arguments::Names, ""},
      {"REN", &CommandInterpreter::renameFiles, Arguments::Names, ""},
      {"RENAME", &CommandInterpreter::renameFiles, Arguments::Names, ""},
      {"MD", &CommandInterpreter::makeDirectory, Arguments::Names, ""},
      {"MKDIR", &CommandInterpreter::makeDirectory, Arguments::Names, ""},
      {"RD", &CommandInterpreter::removeDirectory, Arguments::Names, ""},
      {"RMDIR", &CommandInterpreter::removeDirectory, Arguments::Names, ""},
      {"ECHO", &CommandInterpreter::echo, Arguments::Text, ""},
      {"CLS", &CommandInterpreter::clearScreen, Arguments::Names, ""},
      {"VER", &CommandInterpreter::showVersion, Arguments::Names, ""},
      {"SET", &CommandInterpreter::setVariable, Arguments::Text, ""},
      {"REM", &CommandInterpreter::remark, Arguments::Text, ""},
      {"EXIT", &CommandInterpreter::exitInterpreter, Arguments::Names, ""},
  };

  const std::string_view trimmed = trimLeft(line);
  if (trimmed.empty()) return;
  std::string_view driveChange = trimmed;
  driveChange = driveChange.substr(0, driveChange.find_last_not_of(" \t") + 1);
  if (isBareDrive(driveChange)) {
    if (!drives_.selectDrive(driveChange[0])) print(INVALID_DRIVE);
    return;
  }
  const CommandLine command = parse(trimmed);
  for (const InternalCommand& internal : COMMANDS) {
    if (internal.name != command.word) continue;
    if (internal.arguments == Arguments::Names) {
      for (const char wanted : command.switches) {
        if (internal.switches.find(wanted) == std::string_view::npos) {
          print(std::string(INVALID_SWITCH) + wanted);
          return;
        }
      }
    }
    (this->*internal.handler)(command);
    return;
  }
  runHostLine(trimmed);
}

// Host commands run only when the user allowed them; their output is printed when they end.
void CommandInterpreter::runHostLine(std::string_view line) {
  if (hostCommands_ == HostCommands::Refused) {
    print(BAD_COMMAND);
    return;
  }
  const HostCommandOutcome outcome = runHostCommand(drives_.currentHostDirectory(), line);
  if (outcome.start == HostCommandStart::NotStarted) {
    print(BAD_COMMAND);
    return;
  }
  afterCarriageReturn_ = false;
  printText(outcome.output);
  if (column_ != 0) endLine();
}

// --- Internal commands -----------------------------------------------------

// Whether a command has between least and most arguments; otherwise says
// which is wrong, as DOS does.
bool CommandInterpreter::argumentsFit(const CommandLine& command, std::size_t least,
                                      std::size_t most) {
  if (command.arguments.size() < least) {
    print(PARAMETER_MISSING);
    return false;
  }
  if (command.arguments.size() > most) {
    print(std::string(TOO_MANY_PARAMETERS) + command.arguments[most]);
    return false;
  }
  return true;
}

// CD: prints a drive's current directory, or changes one.
void CommandInterpreter::changeDirectory(const CommandLine& command) {
  if (!argumentsFit(command, 0, 1)) return;
  if (command.arguments.empty()) {
    print(drives_.currentDirectoryText());
    return;
  }
  const std::string& target = command.arguments[0];
  if (isBareDrive(target)) {
    const auto text = drives_.currentDirectoryText(target[0]);
    print(text ? std::string_view(*text) : INVALID_DRIVE);
    return;
  }
  if (drives_.changeDirectory(target)) return;
  // Going up from the root stays at the root without a word, so that
  // "cd .." always leaves a program's screen alone.
  if (isOnlyParentSteps(target)) {
    const std::string drive = target.size() >= 2 && target[1] == ':' ? target.substr(0, 2) : "";
    while (drives_.changeDirectory(drive + "..")) {
    }
    return;
  }
  print(INVALID_DIRECTORY);
}

// DIR: the entries matching a pattern, with sizes, wide or bare; a directory
// lists all it holds, and a name without an extension stands for NAME.*.
void CommandInterpreter::listDirectory(const CommandLine& command) {
  if (!argumentsFit(command, 0, 1)) return;
  std::string pattern = "*.*";
  if (!command.arguments.empty()) {
    const std::string& given = command.arguments[0];
    if (given.size() >= 2 && given[1] == ':' && !drives_.isMapped(given[0])) {
      print(INVALID_DRIVE);
      return;
    }
    if (!dos_names::hasWildcard(given) && drives_.findDirectory(given)) {
      pattern = directoryPrefix(given) + "*.*";
    } else {
      pattern = given;
      // A name without an extension lists every extension, as "NAME.*".
      if (pattern.find('.', dos_names::lastPartStart(pattern)) == std::string::npos) pattern += ".*";
    }
  }
  const bool bare = command.switches.find('B') != std::string::npos;
  const bool wide = command.switches.find('W') != std::string::npos;
  const std::string directoryPart = pattern.substr(0, dos_names::lastPartStart(pattern));
  const auto directory = drives_.fullName(directoryPart);
  const auto entries = drives_.list(pattern, ListingKinds::FilesAndDirectories);
  if (!bare && directory) {
    print(std::string(" Volume in drive ") + (*directory)[0] + " has no label");
    print(" Directory of " + *directory);
    print("");
  }
  if (!entries || entries->empty()) {
    print(FILE_NOT_FOUND);
    return;
  }
  std::uintmax_t files = 0, bytes = 0;
  std::string wideRow;
  std::size_t inRow = 0;
  for (const DirectoryEntry& entry : *entries) {
    const bool isDirectory = entry.kind == EntryKind::Directory;
    if (!isDirectory) {
      ++files;
      bytes += entry.size;
    }
    if (bare) {
      print(entry.shortName);
    } else if (wide) {
      wideRow = padRight(wideRow, inRow * WIDE_COLUMN);
      wideRow += isDirectory ? "[" + entry.shortName + "]" : entry.shortName;
      if (++inRow == WIDE_COLUMNS) {
        print(wideRow);
        wideRow.clear();
        inRow = 0;
      }
    } else {
      const auto [name, extension] = nameColumns(entry.shortName);
      print(padRight(name, 8) + " " + padRight(extension, 3) +
            (isDirectory ? std::string("  <DIR>") : padLeft(std::to_string(entry.size), 10)));
    }
  }
  if (bare) return;
  if (inRow != 0) print(wideRow);
  print(padLeft(std::to_string(files), 9) + " file(s)" + padLeft(std::to_string(bytes), 11) +
        " bytes");
}

// TYPE: prints a file as text up to its byte 26.
void CommandInterpreter::typeFile(const CommandLine& command) {
  if (!argumentsFit(command, 1, 1)) return;
  const std::string& name = command.arguments[0];
  if (const auto device = dos_names::hasWildcard(name) ? std::nullopt : drives_.deviceOf(name)) {
    if (*device != dos_names::Device::Null) print(notReady(Transfer::Reading, name));
    return;
  }
  const auto path = dos_names::hasWildcard(name) ? std::nullopt : drives_.findExisting(name);
  if (!path || !drives_.isFile(*path)) {
    print(std::string(FILE_NOT_FOUND) + " - " + name);
    return;
  }
  const std::optional<std::string> contents = drives_.readFile(*path);
  if (!contents) {
    print(ACCESS_DENIED);
    return;
  }
  afterCarriageReturn_ = false;
  const std::string_view text = *contents;
  printText(text.substr(0, text.find(END_OF_TEXT)));
  if (column_ != 0) endLine();
}

// COPY source [destination]: a directory or drive as the destination takes
// the files under their own names; a template such as "*.BAK" renames
// them; a plain file name receives one file, or several one after another.
// NUL as the source copies an empty file, as the destination takes the
// files and keeps nothing; other devices are not ready.
void CommandInterpreter::copyFiles(const CommandLine& command) {
  if (!argumentsFit(command, 1, 2)) return;
  const std::string& source = command.arguments[0];
  const std::string destination = command.arguments.size() > 1 ? command.arguments[1] : "";
  const std::string pattern = !dos_names::hasWildcard(source) && drives_.findDirectory(source)
                                  ? directoryPrefix(source) + "*.*"
                                  : source;
  const std::optional<dos_names::Device> sourceDevice =
      dos_names::hasWildcard(source) ? std::nullopt : drives_.deviceOf(source);
  const std::string sourcePart = dos_names::upperAscii(source.substr(dos_names::lastPartStart(source)));
  const auto entries = sourceDevice ? std::optional(std::vector{DirectoryEntry{sourcePart, sourcePart, {}}})
                                    : drives_.list(pattern, ListingKinds::FilesOnly);
  const auto copied = [this](int count) { print(padLeft(std::to_string(count), 9) + " file(s) copied"); };
  if (!entries || entries->empty()) {
    print(std::string(FILE_NOT_FOUND) + " - " + source);
    copied(0);
    return;
  }
  const bool several = entries->size() > 1 || dos_names::hasWildcard(source);
  const bool intoDirectory = !dos_names::hasWildcard(destination) &&
                             drives_.findDirectory(destination).has_value();
  const std::string destinationPrefix =
      intoDirectory ? directoryPrefix(destination)
                    : destination.substr(0, dos_names::lastPartStart(destination));
  const std::string_view destinationName =
      intoDirectory ? std::string_view() : std::string_view(destination).substr(destinationPrefix.size());
  const bool joining = !intoDirectory && !dos_names::hasWildcard(destination) && several;

  // Says why a target could not be written: DOS's words on the screen, the host's in its log.
  const auto denied = [this](const std::string& name, const FileOutcome& outcome) {
    print(ACCESS_DENIED);
    const std::string hostReason = outcome.hostReason();
    if (!hostReason.empty()) console_.report("COPY " + name + ": host: " + hostReason);
  };
  int count = 0;
  // The new contents of the file that the parts are joined into, once the
  // first part went there; after a part that could not be read, or was
  // empty, none is added any more. It takes the target's place at the end,
  // unless it could not take every byte, which leaves the target as it was.
  std::optional<host_files::Replacement> joined;
  bool joiningBroken = false;
  bool joinedWhole = true;
  int partsJoined = 0;
  for (const DirectoryEntry& entry : *entries) {
    if (several) print(entry.shortName);
    if (sourceDevice && *sourceDevice != dos_names::Device::Null) {
      print(notReady(Transfer::Reading, source));
      continue;
    }
    const std::string targetName =
        intoDirectory ? destinationPrefix + entry.hostName
        : dos_names::hasWildcard(destinationName)
            ? destinationPrefix + dos_names::renamedByTemplate(entry.shortName, destinationName)
            : destination;
    if (const auto device = drives_.deviceOf(targetName)) {
      if (*device != dos_names::Device::Null) {
        print(notReady(Transfer::Writing, targetName));
      } else if (!joining || count == 0) {
        ++count;  // NUL takes every file, and joined ones count once
      }
      continue;
    }
    std::optional<std::filesystem::path> target = drives_.forWriting(targetName);
    if (!target && intoDirectory) target = drives_.forWriting(destinationPrefix + entry.shortName);
    if (!target) {
      print(ACCESS_DENIED);
      continue;
    }
    if (drives_.isSameFile(entry.hostPath, *target)) {
      print(ONTO_ITSELF);
      continue;
    }
    if (joining) {
      if (!joined && !joiningBroken) {
        if (auto started = host_files::Replacement::begin(*target)) joined.emplace(std::move(*started));
        joiningBroken = !joined;
      }
      const Drives::Addition added = joiningBroken ? Drives::Addition{std::nullopt, FileOutcome::success()}
                                                   : drives_.appendFile(entry.hostPath, *joined);
      if (!added.written) joinedWhole = false;
      if (!added.addedBytes || *added.addedBytes == 0 || !added.written) {
        joiningBroken = true;
        denied(entry.shortName, added.written);
        continue;
      }
      ++partsJoined;
      continue;
    }
    const FileOutcome copiedFile =
        sourceDevice ? (drives_.writeEmptyFile(*target) ? FileOutcome::success() : FileOutcome::failure())
                     : drives_.copyFile(entry.hostPath, *target);
    if (!copiedFile) {
      denied(entry.shortName, copiedFile);
      continue;
    }
    ++count;
  }
  // DOS counts the joined file once.
  if (joined && joinedWhole && partsJoined > 0) {
    const int commitError = joined->commit();
    if (commitError == 0) {
      count = 1;
    } else {
      denied(destination, FileOutcome::failure(commitError));
    }
  }
  copied(count);
}

// DEL: removes the files matching a pattern, asking first when it matches everything.
void CommandInterpreter::deleteFiles(const CommandLine& command) {
  if (!argumentsFit(command, 1, 1)) return;
  const std::string& given = command.arguments[0];
  const std::string pattern = !dos_names::hasWildcard(given) && drives_.findDirectory(given)
                                  ? directoryPrefix(given) + "*.*"
                                  : given;
  if (dos_names::matchesEverything(pattern.substr(dos_names::lastPartStart(pattern)))) {
    print("All files in directory will be deleted!");
    write("Are you sure (Y/N)?");
    if (!askYesNo()) return;
  }
  const auto entries = drives_.list(pattern, ListingKinds::FilesOnly);
  if (!entries || entries->empty()) {
    print(FILE_NOT_FOUND);
    return;
  }
  for (const DirectoryEntry& entry : *entries) {
    if (!drives_.removeFile(entry.hostPath)) print(ACCESS_DENIED);
  }
}

// REN: renames matching files within their directory, to a name or by a template.
void CommandInterpreter::renameFiles(const CommandLine& command) {
  if (!argumentsFit(command, 2, 2)) return;
  const std::string& source = command.arguments[0];
  const std::string& newName = command.arguments[1];
  if (newName.find_first_of("\\/:") != std::string::npos) {
    print(INVALID_PARAMETER);
    return;
  }
  const auto entries = drives_.list(source, ListingKinds::FilesOnly);
  if (!entries || entries->empty()) {
    print(DUPLICATE_NAME);
    return;
  }
  const std::string directoryPart = source.substr(0, dos_names::lastPartStart(source));
  for (const DirectoryEntry& entry : *entries) {
    const std::string target = dos_names::hasWildcard(newName)
                                   ? dos_names::renamedByTemplate(entry.shortName, newName)
                                   : newName;
    const std::optional<std::filesystem::path> destination =
        dos_names::isValidPart(target) && !drives_.findExisting(directoryPart + target)
            ? drives_.forWriting(directoryPart + target)
            : std::nullopt;
    if (!destination) {
      print(DUPLICATE_NAME);
      continue;
    }
    if (!drives_.rename(entry.hostPath, *destination)) print(ACCESS_DENIED);
  }
}

// MD: makes one directory where no file or directory of that name is.
void CommandInterpreter::makeDirectory(const CommandLine& command) {
  if (!argumentsFit(command, 1, 1)) return;
  const std::string& name = command.arguments[0];
  const auto path = drives_.findExisting(name) ? std::nullopt : drives_.forWriting(name);
  if (!path || !drives_.makeDirectory(*path)) print(CANNOT_MAKE_DIRECTORY);
}

// RD: removes one empty directory that is no drive's root or current directory.
void CommandInterpreter::removeDirectory(const CommandLine& command) {
  if (!argumentsFit(command, 1, 1)) return;
  const std::string& name = command.arguments[0];
  const auto path = drives_.findDirectory(name);
  if (path && drives_.isRootOrCurrentDirectory(*path)) {
    print(std::string(REMOVING_CURRENT) + name);
    return;
  }
  if (!path || !drives_.removeEmptyDirectory(*path)) {
    for (const std::string_view line : CANNOT_REMOVE_DIRECTORY) print(line);
  }
}

// ECHO text prints the text after the one delimiter that follows the word;
// "ECHO." prints an empty line; ECHO ON and OFF switch the prompt.
void CommandInterpreter::echo(const CommandLine& command) {
  const std::string_view rest = command.rest;
  const std::string_view text = rest.empty() ? rest : rest.substr(1);
  const std::string word = dos_names::upperAscii(trimLeft(text));
  const std::string_view trimmedWord = std::string_view(word).substr(0, word.find_last_not_of(" \t") + 1);
  if (trimLeft(rest).empty()) {
    print(echoOn_ ? "ECHO is on" : "ECHO is off");
  } else if (trimmedWord == "ON" || trimmedWord == "OFF") {
    echoOn_ = trimmedWord == "ON";
  } else {
    print(text);
  }
}

void CommandInterpreter::clearScreen(const CommandLine&) {
  console_.clearScreen();
  column_ = 0;
}

void CommandInterpreter::showVersion(const CommandLine&) {
  print("");
  print(VERSION);
  print("");
}

// SET alone lists the environment; SET NAME=value sets a variable of the
// interpreter's own copy, SET NAME= removes it.
void CommandInterpreter::setVariable(const CommandLine& command) {
  const std::string_view rest = trimLeft(command.rest);
  if (rest.empty()) {
    for (const auto& [name, value] : environment_.variables()) print(name + "=" + value);
    return;
  }
  const std::size_t equals = rest.find('=');
  std::string_view name = rest.substr(0, equals);
  name = name.substr(0, name.find_last_not_of(" \t") + 1);
  if (equals == std::string_view::npos || name.empty()) {
    print(SYNTAX_ERROR);
    return;
  }
  environment_.set(name, rest.substr(equals + 1));
}

void CommandInterpreter::remark(const CommandLine&) {}

void CommandInterpreter::exitInterpreter(const CommandLine&) { exitRequested_ = true; }

}  // namespace kemt

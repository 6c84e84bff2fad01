#pragma once
// The DOS command interpreter of the emulated PC, the program that COMSPEC
// names. It knows the internal commands that programs use (CD and CHDIR,
// drive changes such as "A:", DIR, TYPE, COPY, DEL and ERASE, REN and
// RENAME, MD and MKDIR, RD and RMDIR, ECHO, CLS, VER, SET, REM and EXIT)
// and works on the emulated drives. Any other line is a host command only
// when the user allowed host commands; otherwise it is a bad command.
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/environment.h"

namespace kemt {

// Whether lines that are no internal command run as host commands.
enum class HostCommands { Refused, Allowed };

class CommandInterpreter {
 public:
  // The interpreter gets a copy of the environment, as a started program
  // does: SET changes only its own copy. Directory and drive changes reach
  // the drives themselves, as on DOS.
  CommandInterpreter(Drives& drives, Environment environment, HostCommands hostCommands,
                     Console& console);

  // Runs as started with a command tail: "/C line" runs the line and ends;
  // an empty tail reads lines at a prompt until EXIT.
  void run(std::string_view tail);
  // Runs one command line.
  void runLine(std::string_view line);
  // Shows the prompt and runs the lines typed until EXIT.
  void runInteractive();

  static constexpr std::size_t MAX_LINE_BYTES = 127;

 private:
  // A command line taken apart: the command word in upper case, the text
  // after it, and that text split into arguments and switches.
  struct CommandLine {
    std::string word;
    std::string rest;
    std::vector<std::string> arguments;
    std::string switches;  // the letters after each "/", upper case
  };
  using Handler = void (CommandInterpreter::*)(const CommandLine&);
  static CommandLine parse(std::string_view line);

  void print(std::string_view line);
  void write(std::string_view text);
  void endLine();
  void printText(std::string_view text);
  std::string readLine();
  bool askYesNo();

  bool argumentsFit(const CommandLine& command, std::size_t least, std::size_t most);
  void changeDirectory(const CommandLine& command);
  void listDirectory(const CommandLine& command);
  void typeFile(const CommandLine& command);
  void copyFiles(const CommandLine& command);
  void deleteFiles(const CommandLine& command);
  void renameFiles(const CommandLine& command);
  void makeDirectory(const CommandLine& command);
  void removeDirectory(const CommandLine& command);
  void echo(const CommandLine& command);
  void clearScreen(const CommandLine& command);
  void showVersion(const CommandLine& command);
  void setVariable(const CommandLine& command);
  void remark(const CommandLine& command);
  void exitInterpreter(const CommandLine& command);
  void runHostLine(std::string_view line);

  Drives& drives_;
  Environment environment_;
  HostCommands hostCommands_;
  Console& console_;
  bool echoOn_ = true;
  bool exitRequested_ = false;
  std::size_t column_ = 0;            // characters printed since the last line end, for tabs
  bool afterCarriageReturn_ = false;  // a line feed right after it ends no further line
};

}  // namespace kemt

// DOS names through the drives, the files and the command interpreter. The
// input is lines; a line's first byte picks an operation and the rest is
// the name it is given (the next line is the second name of a rename or a
// copy). Drives C: and A: are scratch folders, each with links that lead
// out of it. Every host path the drives hand out must lie inside the
// folder of a drive once its links are followed, and nothing beside the
// folders may change; the fuzzer stops at the first that does not.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_run.h"
#include "platform/console.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/drives.h"
#include "platform/dos/environment.h"
#include "platform/dos/files.h"

namespace {

using namespace kemt;
namespace fs = std::filesystem;

enum class Operation {
  FindExisting,
  FindDirectory,
  WriteFile,
  MakeDirectory,
  ChangeDirectory,
  List,
  FullName,
  Rename,
  RemoveFile,
  RemoveDirectory,
  SelectDrive,
  OpenForOutput,
  OpenForInput,
  CommandLine,
  Copy,
  Append,
};
constexpr int OPERATIONS = 16;

// A console that forgets what is printed and answers every question: Y,
// then Enter, in turn.
class AnsweringConsole final : public Console {
 public:
  void write(std::string_view) override {}
  void newLine() override {}
  void clearScreen() override {}
  void eraseBack() override {}
  void report(std::string_view) override {}
  std::string waitForKey() override { return (answers_++ % 2 == 0) ? "Y" : "\r"; }

 private:
  int answers_ = 0;
};

[[noreturn]] void leftTheDrives(const fs::path& path) {
  std::fprintf(stderr, "fuzz: a host path outside the drives: %s\n", path.c_str());
  std::abort();
}

bool startsWith(const fs::path& path, const fs::path& root) {
  auto [rootPart, pathPart] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootPart == root.end();
}

class Checked {
 public:
  explicit Checked(const fuzzing::ScratchDrive& drive)
      : roots_{fs::canonical(drive.drive()), fs::canonical(drive.driveA())} {}

  // The path, after aborting unless it lies inside a drive's folder.
  const fs::path& inside(const fs::path& path) const {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error) leftTheDrives(path);
    for (const fs::path& root : roots_) {
      if (startsWith(real, root)) return path;
    }
    leftTheDrives(path);
  }
  std::optional<fs::path> inside(const std::optional<fs::path>& path) const {
    if (path) inside(*path);
    return path;
  }

 private:
  std::vector<fs::path> roots_;
};

// Whether the operation can write more than its own line: a copy, or a
// command line with COPY, which can join many files into one.
bool mayWriteMuch(Operation operation, std::string_view name) {
  if (operation == Operation::Copy || operation == Operation::Append) return true;
  if (operation != Operation::CommandLine) return false;
  constexpr std::string_view COPY = "copy";
  return std::search(name.begin(), name.end(), COPY.begin(), COPY.end(), [](char given, char wanted) {
           return (given | 0x20) == wanted;
         }) != name.end();
}

// Runs one operation on the drives; `second` is the next line, for the
// operations of two names, and is taken when used.
void runOperation(Operation operation, std::string_view name, std::optional<std::string_view>& second,
                  Drives& drives, DosFiles& files, const Checked& checked) {
  const auto secondName = [&] {
    const std::string_view taken = second.value_or("");
    second.reset();
    return taken;
  };
  switch (operation) {
    case Operation::FindExisting:
      checked.inside(drives.findExisting(name));
      break;
    case Operation::FindDirectory:
      checked.inside(drives.findDirectory(name));
      break;
    case Operation::WriteFile:
      if (const auto path = checked.inside(drives.forWriting(name))) std::ofstream(*path, std::ios::binary) << name;
      break;
    case Operation::MakeDirectory:
      if (const auto path = checked.inside(drives.forWriting(name))) drives.makeDirectory(*path);
      break;
    case Operation::ChangeDirectory:
      drives.changeDirectory(name);
      checked.inside(drives.currentHostDirectory());
      break;
    case Operation::List:
      if (const auto entries = drives.list(name, ListingKinds::FilesAndDirectories)) {
        for (const DirectoryEntry& entry : *entries) checked.inside(entry.hostPath);
      }
      break;
    case Operation::FullName:
      if (const auto full = drives.fullName(name)) checked.inside(drives.findExisting(*full));
      break;
    case Operation::Rename: {
      // As DOS does, a drive's root and the current directories keep their names.
      const auto from = checked.inside(drives.findExisting(name));
      const auto to = checked.inside(drives.forWriting(secondName()));
      if (from && to && !drives.isRootOrCurrentDirectory(*from)) drives.rename(*from, *to);
      break;
    }
    case Operation::RemoveFile:
      if (const auto path = checked.inside(drives.findExisting(name))) drives.removeFile(*path);
      break;
    case Operation::RemoveDirectory:
      // As DOS does, a drive's root and the current directories stay.
      if (const auto path = checked.inside(drives.findDirectory(name))) {
        if (!drives.isRootOrCurrentDirectory(*path)) drives.removeEmptyDirectory(*path);
      }
      break;
    case Operation::SelectDrive:
      drives.selectDrive(name.empty() ? 'C' : name[0]);
      break;
    case Operation::OpenForOutput:
      if (files.open(1, name, FileMode::Append)) {
        if (!files.hostPath(1).empty()) checked.inside(files.hostPath(1));  // NUL has no host file
        files.write(1, name);
      }
      files.close(1);
      break;
    case Operation::OpenForInput:
      if (files.open(2, name, FileMode::Input)) {
        if (!files.hostPath(2).empty()) checked.inside(files.hostPath(2));  // NUL has no host file
        while (files.readLine(2)) {
        }
      }
      files.close(2);
      break;
    case Operation::CommandLine: {
      AnsweringConsole console;
      CommandInterpreter(drives, Environment(), HostCommands::Refused, console).runLine(name);
      break;
    }
    case Operation::Copy:
    case Operation::Append: {
      const auto from = checked.inside(drives.findExisting(name));
      const auto to = checked.inside(drives.forWriting(secondName()));
      if (!from || !to || drives.isSameFile(*from, *to)) break;
      if (operation == Operation::Copy) {
        drives.copyFile(*from, *to);
      } else if (auto joined = host_files::Replacement::begin(*to)) {
        if (drives.appendFile(*from, *joined).written) joined->commit();
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDrive drive;
  drive.reset({fuzzing::fileOnC("FILE.TXT", "a file\r\n"), fuzzing::fileOnC("Long File Name.text", "long\r\n"),
               fuzzing::folderOn('C', "SUB/Deeper Folder"), fuzzing::fileOnC("SUB/INNER.TXT", "inner\r\n"),
               fuzzing::folderOn('A', "DISK")});

  {
    Drives drives(drive.drive());
    drives.mapDrive('A', drive.driveA());
    DosFiles files(drives);
    const Checked checked(drive);

    std::vector<std::string_view> lines;
    for (std::string_view input = fuzzing::textOf(data, size); !input.empty();) {
      const std::size_t end = std::min(input.find('\n'), input.size());
      lines.push_back(input.substr(0, end));
      input.remove_prefix(std::min(end + 1, input.size()));
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
      const std::string_view line = lines[index];
      if (line.empty()) continue;
      std::optional<std::string_view> second;
      if (index + 1 < lines.size()) second = lines[index + 1];
      const auto operation = Operation(std::uint8_t(line[0]) % OPERATIONS);
      runOperation(operation, line.substr(1), second, drives, files, checked);
      if (!second && index + 1 < lines.size()) ++index;  // the second name was used
      if (mayWriteMuch(operation, line.substr(1)) && drive.holdsTooMuch()) break;
    }
    files.closeAll();
  }
  drive.checkUntouched();
  return 0;
}

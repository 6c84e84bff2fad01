#include "host/options.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace kemt {
namespace {

constexpr int BAD_OPTIONS = 2;

std::optional<int> secondOfDayOf(const std::string& text) {
  int hours, minutes, seconds;
  char tail;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &hours, &minutes, &seconds, &tail) != 3 ||
      text.size() != 8 || hours > 23 || minutes > 59 || seconds > 59 || hours < 0 ||
      minutes < 0 || seconds < 0) {
    return std::nullopt;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

std::optional<CalendarDate> dateOf(const std::string& text) {
  int month, day, year;
  char tail;
  if (std::sscanf(text.c_str(), "%2d-%2d-%4d%c", &month, &day, &year, &tail) != 3 ||
      text.size() != 10) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{unsigned(month)},
                                         std::chrono::day{unsigned(day)}};
  if (!date.ok() || year < 1980 || year > 2099) return std::nullopt;
  return CalendarDate{year, month, day};
}

// LETTER=FOLDER with a letter A to Z in either case and an existing folder.
std::optional<DriveOption> driveOf(const std::string& text) {
  if (text.size() < 3 || text[1] != '=') return std::nullopt;
  const char letter = char(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 32 : text[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::error_code error;
  const std::string folder = text.substr(2);
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return DriveOption{letter, folder};
}

// The names of the hardware choices on the command line.
template <typename Choice>
struct NamedChoice {
  std::string_view name;
  Choice choice;
};
constexpr NamedChoice<VideoAdapterType> VIDEO_ADAPTERS[] = {
    {"vga", VideoAdapterType::Vga},
    {"ega", VideoAdapterType::Ega},
    {"cga", VideoAdapterType::Cga},
    {"hercules", VideoAdapterType::Hercules},
};
constexpr NamedChoice<SoundCardType> SOUND_CARDS[] = {
    {"none", SoundCardType::None},
    {"sb", SoundCardType::SoundBlaster},
    {"sbpro", SoundCardType::SoundBlasterPro},
    {"sb16", SoundCardType::SoundBlaster16},
};

// The choice that a name stands for, or nothing for a name not in the table.
template <typename Choice, std::size_t COUNT>
std::optional<Choice> choiceOf(const NamedChoice<Choice> (&choices)[COUNT], const std::string& name) {
  for (const NamedChoice<Choice>& entry : choices) {
    if (entry.name == name) return entry.choice;
  }
  return std::nullopt;
}

// The names of a table joined with "|", for the messages.
template <typename Choice, std::size_t COUNT>
std::string namesOf(const NamedChoice<Choice> (&choices)[COUNT]) {
  std::string names;
  for (const NamedChoice<Choice>& entry : choices) {
    if (!names.empty()) names += '|';
    names += entry.name;
  }
  return names;
}

// NAME=VALUE with a name that is not empty; the value may be empty or hold further "=".
std::optional<std::pair<std::string, std::string>> environmentSettingOf(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

OptionsOutcome parseCommandLine(int argc, char** argv) {
  CLI::App app{"KEMT: a multitasking interpreter of the KEMT command language"};
  CommandLineOptions options;
  std::vector<std::string> program;
  std::string clockText, dateText;
  std::vector<std::string> driveTexts;
  std::string videoText = "vga", soundCardText = "sbpro";
  std::vector<std::string> environmentTexts;
  app.add_option("PROGRAM", program, "the first program's file, loaded into slot 1");
  app.add_flag("--headless", options.headless,
               "run without a window or a sound device, on a virtual clock (deterministic)");
  app.add_option("--events", options.eventsFile, "scripted input: TIME key|text|mouse ...")
      ->check(CLI::ExistingFile);
  app.add_option("--until", options.untilSeconds, "stop when machine time reaches SECONDS")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--dump", options.dumpFile, "write the machine state as JSON when the run stops");
  app.add_option("--clock", clockText,
                 "machine time of day at start, HH:MM:SS (headless default 12:00:00, else the host's)");
  app.add_option("--date", dateText,
                 "machine date at start, MM-DD-YYYY (headless default 01-01-2000, else the host's)");
  app.add_option("--screenshot", options.screenshotFile,
                 "when the run stops, write the screen as an 8-bit indexed PNG");
  app.add_flag("--frame-stats", options.frameStatistics,
               "with a window: report the frames presented per second at the end");
  app.add_option("--drive", driveTexts,
                 "LETTER=FOLDER: DOS drive LETTER over a host folder (repeatable; "
                 "C: is the current directory unless mapped)")
      ->allow_extra_args(false);
  app.add_flag("--host-shell", options.hostShell,
               "let SHELL run lines the built-in command interpreter does not know as host commands");
  app.add_option("--video", videoText,
                 "the emulated display adapter: " + namesOf(VIDEO_ADAPTERS) + " (default vga)");
  app.add_option("--sound-card", soundCardText,
                 "the emulated sound card: " + namesOf(SOUND_CARDS) + " (default sbpro)");
  app.add_option("--env", environmentTexts,
                 "NAME=VALUE: set a DOS environment variable after the machine's own "
                 "(repeatable; NAME= removes it)")
      ->allow_extra_args(false);
  app.add_option("--audio-out", options.audioOutFile,
                 "write the machine's sound from start to end as a WAV file "
                 "(mono, 16-bit, 44100 Hz)");
  app.add_flag("--mute", options.mute, "with a window: play no sound (recording still works)");
  app.add_flag("--print-screen", options.printScreen,
               "print the text screen to standard output when the run stops");
  // Tools: the trace and the checker.
  CLI::Option* trace = app.add_option(
      "--trace", options.traceFile,
      "write one line per command executed to FILE: time, slot, file:line, line counter, "
      "command, and where a jump landed");
  app.add_option("--trace-slot", options.traceSlot, "trace only the program in slot N")
      ->check(CLI::Range(1, 20))
      ->needs(trace);
  app.add_option("--check", options.checkFiles,
                 "check program FILEs without running them; report FILE:LINE: error|warning: text")
      ->expected(1, -1);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return {std::nullopt, status == 0 ? 0 : BAD_OPTIONS};
  }
  if (!clockText.empty()) {
    const auto second = secondOfDayOf(clockText);
    if (!second) {
      std::fprintf(stderr, "kemt: --clock wants HH:MM:SS, not '%s'\n", clockText.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.startSecondOfDay = *second;
  }
  if (!dateText.empty()) {
    const auto date = dateOf(dateText);
    if (!date) {
      std::fprintf(stderr, "kemt: --date wants MM-DD-YYYY (1980 to 2099), not '%s'\n",
                   dateText.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.startDate = *date;
  }
  for (const std::string& text : driveTexts) {
    const auto drive = driveOf(text);
    if (!drive) {
      std::fprintf(stderr, "kemt: --drive wants LETTER=FOLDER with an existing folder, not '%s'\n",
                   text.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    for (const DriveOption& earlier : options.drives) {
      if (earlier.letter == drive->letter) {
        std::fprintf(stderr, "kemt: drive %c: is mapped twice\n", drive->letter);
        return {std::nullopt, BAD_OPTIONS};
      }
    }
    options.drives.push_back(*drive);
  }
  const auto video = choiceOf(VIDEO_ADAPTERS, videoText);
  if (!video) {
    std::fprintf(stderr, "kemt: --video wants %s, not '%s'\n", namesOf(VIDEO_ADAPTERS).c_str(),
                 videoText.c_str());
    return {std::nullopt, BAD_OPTIONS};
  }
  options.hardware.video = *video;
  const auto soundCard = choiceOf(SOUND_CARDS, soundCardText);
  if (!soundCard) {
    std::fprintf(stderr, "kemt: --sound-card wants %s, not '%s'\n", namesOf(SOUND_CARDS).c_str(),
                 soundCardText.c_str());
    return {std::nullopt, BAD_OPTIONS};
  }
  options.hardware.soundCard = *soundCard;
  for (const std::string& text : environmentTexts) {
    const auto setting = environmentSettingOf(text);
    if (!setting) {
      std::fprintf(stderr, "kemt: --env wants NAME=VALUE or NAME=, not '%s'\n", text.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.environment.push_back(*setting);
  }
  for (std::size_t i = 0; i < program.size(); ++i) {
    if (i > 0) options.commandTail += ' ';
    options.commandTail += program[i];
  }
  return {options, 0};
}

}  // namespace kemt

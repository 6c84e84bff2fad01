/*
 * Turns the text of KEMT_OPTIONS and the command line into one CommandLineOptions, or into an exit
 * status when the run should end at once. parseCommandLine sends both sources through parseInto
 * over the same OptionTexts, the environment first, so that what the command line gives replaces
 * it. Values that CLI11 converts itself land directly in the options. The clock, date, drives,
 * speed, hardware names and DOS variables stay as text until both sources are read, and the small
 * helpers then convert them, returning nothing for text they refuse. The first refusal prints a
 * message to stderr and ends with BAD_OPTIONS.
 */
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/exit_status.h"
#include "host/help_layout.h"
#include "host/installation.h"
#include "host/time_limits.h"

namespace kemt {
namespace {

using exit_status::BAD_OPTIONS;

// Seconds since midnight for HH:MM:SS, or nothing: "12:30:05" gives 43200 + 1800 + 5 = 45005, and
// the largest result is 86399 for "23:59:59".
std::optional<int> secondOfDayOf(const std::string& text) {
  int hours, minutes, seconds;
  char tail;
  // The %c catches text after the seconds: sscanf then returns 4 instead of 3. The count is tested
  // first because the numbers are not all set when fewer than 3 were read. The length turns away
  // short forms such as "1:2:3", and the tests below 0 are needed because %2d also reads "-1".
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &hours, &minutes, &seconds, &tail) != 3 ||
      text.size() != 8 || hours > 23 || minutes > 59 || seconds > 59 || hours < 0 ||
      minutes < 0 || seconds < 0) {
    return std::nullopt;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

// The text has the month first, while CalendarDate takes the year first. As in secondOfDayOf, a
// fourth value read by sscanf means trailing text, and the fixed length refuses "1-2-2000".
std::optional<CalendarDate> dateOf(const std::string& text) {
  int month, day, year;
  char tail;
  if (std::sscanf(text.c_str(), "%2d-%2d-%4d%c", &month, &day, &year, &tail) != 3 ||
      text.size() != 10) {
    return std::nullopt;
  }
  // The calendar type is used for its ok(), which knows the month lengths and leap years:
  // 02-29-2000 passes, 02-29-2001 does not.
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{unsigned(month)},
                                         std::chrono::day{unsigned(day)}};
  if (!date.ok() || year < 1980 || year > 2099) return std::nullopt;
  return CalendarDate{year, month, day};
}

// A whole number of commands per second within the clock's speeds.
std::optional<std::int64_t> speedOf(const std::string& text) {
  // from_chars takes no leading blank or plus sign and reports a number too large for 64 bits as
  // an error. Stopping before the end means trailing text, so "100x" is refused. The word "max" is
  // handled by parseCommandLine before it calls this.
  std::int64_t speed = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, speed);
  if (error != std::errc{} || rest != end || speed < Clock::LEAST_SPEED || speed > Clock::MOST_SPEED) {
    return std::nullopt;
  }
  return speed;
}

// LETTER=FOLDER with a letter A to Z in either case and an existing folder.
std::optional<DriveOption> driveOf(const std::string& text) {
  // At least one character must follow the "=", so "C=" is refused here.
  if (text.size() < 3 || text[1] != '=') return std::nullopt;
  // Lower case lies 32 above upper case in ASCII: 'c' is 99 and becomes 67, 'C'. Later code relies
  // on the upper-case letter, both in the search for a drive mapped twice and where main looks for
  // drive C.
  const char letter = char(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 32 : text[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  // With an error code, is_directory answers false for a path it cannot examine instead of
  // throwing, so such a folder is refused like a missing one.
  std::error_code error;
  const std::string folder = text.substr(2);
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return DriveOption{letter, folder};
}

// The names of the hardware choices on the command line.
template <typename Choice>
struct NamedChoice {
  // Compared exactly, upper and lower case included. It also appears in the help and in the error
  // messages through namesOf.
  std::string_view name;
  Choice choice;
};
// A new entry here is at once accepted by --video and listed in its help and its message, in the
// order of the table. The default in OptionTexts must remain one of these names.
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
  // The tables are short, so a linear search does; "VGA" finds nothing because the case differs.
  for (const NamedChoice<Choice>& entry : choices) {
    if (entry.name == name) return entry.choice;
  }
  return std::nullopt;
}

// The names of a table joined with "|", for the messages.
template <typename Choice, std::size_t COUNT>
std::string namesOf(const NamedChoice<Choice> (&choices)[COUNT]) {
  // The separator goes before each name but the first, which gives "vga|ega|cga|hercules" for the
  // video adapters.
  std::string names;
  for (const NamedChoice<Choice>& entry : choices) {
    if (!names.empty()) names += '|';
    names += entry.name;
  }
  return names;
}

// NAME=VALUE with a name that is not empty; the value may be empty or hold further "=".
std::optional<std::pair<std::string, std::string>> environmentSettingOf(const std::string& text) {
  // The first "=" splits the text, so "A=B=C" becomes the name "A" and the value "B=C". "A=" gives
  // an empty value, the form that the help describes as removing the variable.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

// A number of seconds from 0 to LONGEST_SECONDS, with a message that a reader understands.
const CLI::Validator SECONDS_VALUE(
    [](std::string& text) {
      // A CLI11 validator returns an empty string to accept the text and the error message to
      // refuse it.
      double value = 0;
      // Written as !(value >= 0) rather than value < 0 so that a NaN is refused too, since each
      // ordered comparison with NaN is false.
      if (!CLI::detail::lexical_cast(text, value) || !(value >= 0)) {
        return "wants a number of 0 or more, not '" + text + "'";
      }
      if (!isTimeInRange(value)) return "wants at most 1000000000 seconds, not '" + text + "'";
      return std::string{};
    },
    "");

// A whole number from `low` to `high`.
CLI::Validator wholeNumberFrom(int low, int high) {
  // The limits are captured by value because the validator is used after this function has
  // returned. Both ends are allowed: for --scale, 1 and 16 pass while 0 and 17 do not. The empty
  // description adds nothing to the type name in the help.
  return CLI::Validator(
      [low, high](std::string& text) {
        int value = 0;
        if (!CLI::detail::lexical_cast(text, value) || value < low || value > high) {
          return "wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                 ", not '" + text + "'";
        }
        return std::string{};
      },
      "");
}

// The name of a file that exists (not of a folder).
const CLI::Validator EXISTING_FILE(
    [](std::string& text) {
      std::error_code error;
      // Folders are tested first because exists() is true for them as well. The error code keeps
      // both calls from throwing; a path that cannot be examined ends in the message about a
      // missing file.
      if (std::filesystem::is_directory(text, error)) return "wants a file, not the folder '" + text + "'";
      if (!std::filesystem::exists(text, error)) return "wants a file that exists, not '" + text + "'";
      return std::string{};
    },
    "");

// The options as typed, before they are checked and converted.
struct OptionTexts {
  // Filled directly by CLI11 during the parse, except for the members that parseCommandLine
  // converts from the texts below.
  CommandLineOptions options;
  // Empty means not given; the start time or date in the options is then left as it was.
  std::string clockText, dateText;
  std::vector<std::string> driveTexts;
  // The defaults pass through the same table lookup as typed names, so a default missing from its
  // table would make each normal start fail.
  std::string videoText = "vga", soundCardText = "sbpro";
  // Kept as text because "max" is not a number; it leaves the speed in the options untouched.
  std::string speedText = "max";
  std::vector<std::string> environmentTexts;
};

// The sections of --help; each option goes into the one it belongs to.
struct OptionGroups {
  // The groups belong to the CLI::App that made them, so these pointers must not outlive it.
  CLI::Option_group* running;
  CLI::Option_group* headless;
  CLI::Option_group* drives;
  CLI::Option_group* sound;
  CLI::Option_group* tools;
};

OptionGroups addGroups(CLI::App& app) {
  // The values fill OptionGroups by position and all have the same type. A swapped line would
  // compile and put options under the wrong heading, so keep this order equal to that of the
  // members.
  return {app.add_option_group("Running", "the machine and its window"),
          app.add_option_group("Headless", "runs without a window, on a virtual clock"),
          app.add_option_group("Drives", "DOS drives over host folders"),
          app.add_option_group("Sound", "the sound card and the machine's sound"),
          app.add_option_group("Tools", "for people who write programs")};
}

// Every option of kemt, bound to the texts it fills.
void describeOptions(CLI::App& app, OptionTexts& texts) {
  // CLI11 keeps references to the variables bound below and writes to them while parsing, so the
  // texts must outlive the app. An option that is not given leaves its variable alone, which lets
  // values from KEMT_OPTIONS survive the second parse.
  CommandLineOptions& options = texts.options;
  app.formatter(helpLayout());
  app.set_help_flag("-h,--help", "print the options and exit");
  app.set_version_flag("--version", kemtVersion(), "print the version and exit");
  // Not marked as required: main prints the usage and still starts the machine when no program is
  // named, and --check and --replay need none.
  app.add_option("PROGRAM", options.program,
                 "the first program's file, loaded into slot 1; in another folder "
                 "(path/to/GAME.OS) that folder is drive C:")
      ->type_name("FILE");
  app.footer("KEMT_OPTIONS in the environment holds default options, which the command line's own "
             "replace.\nSee kemt(1) for the keys, the files and the exit status.");
  const OptionGroups groups = addGroups(app);

  groups.running->add_option("--scale", options.scale,
                             "with a window: show the screen at the whole scale N, 1 to 16, "
                             "where it fits the display (default: the largest that fits)")
      ->type_name("N")
      ->check(wholeNumberFrom(1, 16));
  // Bound to text without a check here; parseCommandLine tests it after both sources are read.
  groups.running->add_option("--speed", texts.speedText,
                             "with a window: run N commands per second of host time, or max, as "
                             "fast as the host can (the default); 100000 is a headless run's pace")
      ->type_name("N|max");
  groups.running->add_flag("--fullscreen", options.fullscreen,
                           "with a window: fill the display from the start (Alt+Enter toggles)");
  groups.running->add_option("--font", options.fontFile,
                             "the font file to use instead of fontstd.fnt (default: on drive C:, "
                             "else beside the installed program)")
      ->check(EXISTING_FILE)
      ->type_name("FILE");
  groups.running->add_option("--clock", texts.clockText,
                             "machine time of day at start, HH:MM:SS (headless default 12:00:00, "
                             "else the host's)")
      ->type_name("HH:MM:SS");
  groups.running->add_option("--date", texts.dateText,
                             "machine date at start, MM-DD-YYYY (headless default 01-01-2000, "
                             "else the host's)")
      ->type_name("MM-DD-YYYY");
  groups.running->add_option("--video", texts.videoText,
                             "the emulated display adapter: " + namesOf(VIDEO_ADAPTERS) +
                                 " (default vga)")
      ->type_name("NAME");
  groups.running->add_option("--timeout", options.timeoutSeconds,
                             "end the run after SECONDS of host (wall) time, as --until does, "
                             "with exit status 124")
      ->check(SECONDS_VALUE)
      ->type_name("SECONDS");
  // An option bound to a vector would otherwise also take the words after its value. With one
  // value for each --env, "--env A=1 GAME.OS" leaves GAME.OS to be the program.
  groups.running->add_option("--env", texts.environmentTexts,
                             "set a DOS environment variable after the machine's own "
                             "(repeatable; NAME= removes it)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);

  groups.headless->add_flag("--headless", options.headless,
                            "run without a window or a sound device, on a virtual clock "
                            "(deterministic)");
  groups.headless->add_option("--events", options.eventsFile,
                              "read scripted input from FILE, one event a line: TIME key|text|mouse ...")
      ->check(EXISTING_FILE)
      ->type_name("FILE");
  groups.headless->add_option("--until", options.untilSeconds,
                              "stop when machine time reaches SECONDS")
      ->check(SECONDS_VALUE)
      ->type_name("SECONDS");
  // No EXISTING_FILE check, because the file may yet have to be made; main tests whether it can be
  // written before the machine starts.
  groups.headless->add_option("--dump", options.dumpFile,
                              "write the machine state as JSON when the run stops")
      ->type_name("FILE");
  groups.headless->add_option("--screenshot", options.screenshotFile,
                              "when the run stops, write the screen as an 8-bit indexed PNG")
      ->type_name("FILE");
  groups.headless->add_flag("--print-screen", options.printScreen,
                            "print the text screen to standard output when the run stops");

  // Takes one value each time for the same reason as --env, so a program name may follow the
  // folder.
  groups.drives->add_option("--drive", texts.driveTexts,
                            "DOS drive LETTER over a host folder (repeatable; "
                            "C: is the program's folder, or the current one, unless mapped)")
      ->type_name("LETTER=FOLDER")
      ->allow_extra_args(false);
  groups.drives->add_flag("--host-shell", options.hostShell,
                          "let SHELL run lines the built-in command interpreter does not know "
                          "as host commands");

  groups.sound->add_option("--sound-card", texts.soundCardText,
                           "the emulated sound card: " + namesOf(SOUND_CARDS) + " (default sbpro)")
      ->type_name("NAME");
  groups.sound->add_option("--audio-out", options.audioOutFile,
                           "write the machine's sound from start to end as a WAV file "
                           "(mono, 16-bit, 44100 Hz)")
      ->type_name("FILE");
  groups.sound->add_flag("--mute", options.mute,
                         "with a window: play no sound (recording still works)");

  groups.tools->add_option("--record", options.recordFile,
                           "write everything the machine receives (keys, mouse, clock) to FILE, "
                           "for --replay: a bug report in one file")
      ->type_name("FILE");
  groups.tools->add_option("--replay", options.replayFile,
                           "run a recording again, headless, to the same end (against the same files)")
      ->type_name("FILE")
      ->check(EXISTING_FILE);
  // The pointer is kept so that --trace-slot can demand this option. As each source is parsed by
  // its own app, both options must stand in the same source.
  CLI::Option* trace = groups.tools->add_option(
      "--trace", options.traceFile,
      "write one line per command executed to FILE: time, slot, file:line, line counter, "
      "command, and where a jump landed")->type_name("FILE");
  groups.tools->add_option("--trace-slot", options.traceSlot,
                           "with --trace: trace only the program in slot N, 1 to 20")
      ->type_name("N")
      ->check(wholeNumberFrom(1, 20))
      ->needs(trace);
  // Takes one or more files, up to the next option, so in "--check A B" both words are files to
  // check and neither becomes PROGRAM.
  groups.tools->add_option("--check", options.checkFiles,
                           "check the program FILEs without running them, reporting each finding as "
                           "FILE:LINE: error|warning: text")
      ->type_name("FILE")
      ->expected(1, -1);
  groups.tools->add_flag("--frame-stats", options.frameStatistics,
                         "with a window: report the frames presented per second, the renderer and what the sound device was given at the end");
}

// The words of KEMT_OPTIONS, split on blanks and tabs.
std::vector<std::string> wordsOf(const char* text) {
  // Quotes have no special meaning, so a value holding a blank is split. A null text, which getenv
  // returns for an unset variable, gives no words.
  std::vector<std::string> words;
  std::string word;
  for (const char* character = text; character && *character; ++character) {
    if (*character == ' ' || *character == '\t') {
      // Skipping empty words lets blanks repeat or stand at either end: " --scale  2 " gives
      // "--scale" and "2".
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is emptied before the next word is
      // collected.
      word.clear();
    } else {
      word += *character;
    }
  }
  // The last word has no blank after it to push it.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Decides whether a message names KEMT_OPTIONS and whether a program name is refused.
enum class OptionSource { Environment, CommandLine };

// Parses one source of options into the texts, over what an earlier source
// left there. Nothing when it went well; otherwise the exit status, after
// printing the help, the version or the error.
std::optional<int> parseInto(OptionTexts& texts, std::vector<std::string> words, OptionSource source) {
  // A new app for each source keeps the counts apart. CLI11 refuses a single-valued option given
  // twice in one parse, but --scale in KEMT_OPTIONS and again on the command line is a
  // replacement.
  CLI::App app{"kemt: a multitasking interpreter of the KEMT command language", "kemt"};
  describeOptions(app, texts);
  // Remembered to tell whether this parse named a program, since the app writes straight into the
  // texts.
  const std::string programBefore = texts.options.program;
  std::reverse(words.begin(), words.end());  // CLI11 takes them last first
  // The calls for help and version derive from ParseError, so they must be caught before it;
  // otherwise --help would be reported as a bad option. For them, exit() prints the text and
  // returns 0.
  try {
    app.parse(words);
  } catch (const CLI::CallForHelp& call) {
    return app.exit(call);
  } catch (const CLI::CallForVersion& call) {
    return app.exit(call);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "kemt: %s%s\nRun 'kemt --help' for the options.\n",
                 source == OptionSource::Environment ? "in KEMT_OPTIONS: " : "",
                 plainParseError(error.what()).c_str());
    return BAD_OPTIONS;
  }
  if (source == OptionSource::Environment && texts.options.program != programBefore) {
    std::fprintf(stderr, "kemt: KEMT_OPTIONS holds options only, not the program '%s'\n",
                 texts.options.program.c_str());
    return BAD_OPTIONS;
  }
  return std::nullopt;
}

}  // namespace

OptionsOutcome parseCommandLine(int argc, const char* const* argv, const char* defaultOptions) {
  // Shared by both parses; this is how the defaults from the environment reach the result.
  OptionTexts texts;
  // A bad KEMT_OPTIONS ends here, before the command line is looked at.
  if (const auto status = parseInto(texts, wordsOf(defaultOptions), OptionSource::Environment)) {
    return {std::nullopt, *status};
  }
  // Leaves out argv[0], the name of the command. The min keeps the range valid and empty when argc
  // is 0.
  if (const auto status = parseInto(texts, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                                    OptionSource::CommandLine)) {
    return {std::nullopt, *status};
  }
  CommandLineOptions& options = texts.options;
  // Conversion waits until both sources are in, so a wrong --clock in KEMT_OPTIONS does no harm
  // when the command line replaces it. The same holds for the other texts converted below.
  if (!texts.clockText.empty()) {
    const auto second = secondOfDayOf(texts.clockText);
    if (!second) {
      std::fprintf(stderr, "kemt: --clock wants HH:MM:SS, not '%s'\n", texts.clockText.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.startSecondOfDay = *second;
  }
  if (!texts.dateText.empty()) {
    const auto date = dateOf(texts.dateText);
    if (!date) {
      std::fprintf(stderr, "kemt: --date wants MM-DD-YYYY (1980 to 2099), not '%s'\n",
                   texts.dateText.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.startDate = *date;
  }
  for (const std::string& text : texts.driveTexts) {
    const auto drive = driveOf(text);
    if (!drive) {
      std::fprintf(stderr, "kemt: --drive wants LETTER=FOLDER with an existing folder, not '%s'\n",
                   text.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    // driveOf has made the letters upper case, so c=one and C=two clash here. Without this test,
    // two folders would claim the same letter.
    for (const DriveOption& earlier : options.drives) {
      if (earlier.letter == drive->letter) {
        std::fprintf(stderr, "kemt: drive %c: is mapped twice\n", drive->letter);
        return {std::nullopt, BAD_OPTIONS};
      }
    }
    options.drives.push_back(*drive);
  }
  // The comparison is exact: "MAX" goes on to speedOf and is refused there.
  if (texts.speedText != "max") {
    const auto speed = speedOf(texts.speedText);
    if (!speed) {
      std::fprintf(stderr, "kemt: --speed wants commands per second from %lld to %lld, or max, not '%s'\n",
                   static_cast<long long>(Clock::LEAST_SPEED), static_cast<long long>(Clock::MOST_SPEED),
                   texts.speedText.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.speed = *speed;
  }
  const auto video = choiceOf(VIDEO_ADAPTERS, texts.videoText);
  if (!video) {
    std::fprintf(stderr, "kemt: --video wants %s, not '%s'\n", namesOf(VIDEO_ADAPTERS).c_str(),
                 texts.videoText.c_str());
    return {std::nullopt, BAD_OPTIONS};
  }
  options.hardware.video = *video;
  const auto soundCard = choiceOf(SOUND_CARDS, texts.soundCardText);
  if (!soundCard) {
    std::fprintf(stderr, "kemt: --sound-card wants %s, not '%s'\n", namesOf(SOUND_CARDS).c_str(),
                 texts.soundCardText.c_str());
    return {std::nullopt, BAD_OPTIONS};
  }
  options.hardware.soundCard = *soundCard;
  // The order as typed is kept, and unlike drives a repeated name is not refused here.
  for (const std::string& text : texts.environmentTexts) {
    const auto setting = environmentSettingOf(text);
    if (!setting) {
      std::fprintf(stderr, "kemt: --env wants NAME=VALUE or NAME=, not '%s'\n", text.c_str());
      return {std::nullopt, BAD_OPTIONS};
    }
    options.environment.push_back(*setting);
  }
  // The status matters to main when there are no options; here it is just 0.
  return {options, 0};
}

}  // namespace kemt

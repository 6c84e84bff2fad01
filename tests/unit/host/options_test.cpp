/*
 * Checks how the words of a command line and the text of KEMT_OPTIONS are turned into options, or
 * into an exit status when the program should not start. The tests call `parse`, which builds the
 * argument list for `parseCommandLine` and passes the defaults as one string. An outcome without
 * options means the caller has to exit: status 2 stands for a refused command line, 0 for a
 * request such as `--help` that has been answered. Some tests also capture what was printed and
 * compare the wording.
 */
#include "host/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kemt {
namespace {

// `words` is taken by value, so putting the program's name in front, where argv[0] belongs, leaves
// the caller's list as it was, and `c.words[0]` in the failure messages is still the first word of
// the case. Null `defaults` stand for no KEMT_OPTIONS.
OptionsOutcome parse(std::vector<const char*> words, const char* defaults = nullptr) {
  words.insert(words.begin(), "kemt");
  return parseCommandLine(int(words.size()), words.data(), defaults);
}

TEST(Options, TheCommandLineReplacesTheDefaultsOfKemtOptions) {
  // The defaults have leading and trailing blanks and a tab, which must only separate words.
  // `--until` is given in both places and 7 wins over 5, while `--headless` and `--mute` come from
  // the defaults alone.
  const OptionsOutcome outcome =
      parse({"--until", "7", "--drive", "B=/", "OS.OS"}, "  --headless\t--until 5 --drive A=/ --mute ");
  ASSERT_TRUE(outcome.options);
  const CommandLineOptions& options = *outcome.options;
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.untilSeconds, 7.0);
  ASSERT_EQ(options.drives.size(), 1u);  // a repeatable option replaces the whole list
  EXPECT_EQ(options.drives[0].letter, 'B');
  EXPECT_EQ(options.program, "OS.OS");
}

TEST(Options, DefaultsHoldWhereTheCommandLineSaysNothing) {
  const OptionsOutcome outcome = parse({"GAME.OS"}, "--scale 3 --fullscreen --env A=1 --env B=2");
  ASSERT_TRUE(outcome.options);
  EXPECT_EQ(outcome.options->scale, 3);
  EXPECT_TRUE(outcome.options->fullscreen);
  // Within one source a repeatable option adds up, so both `--env` entries are kept.
  EXPECT_EQ(outcome.options->environment.size(), 2u);
}

TEST(Options, BadCommandLinesExitWithStatusTwo) {
  struct Case {
    std::vector<const char*> words;
    const char* defaults;
  };
  // The trace slot 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a valid slot, so the
  // range must be checked on the full value. The speed 10000000001 is one above the highest that
  // is taken. In the last case the defaults end in an option without its value, and the program's
  // name from the command line must not be used for it.
  const Case cases[] = {
      {{"A.OS", "B.OS"}, nullptr},  // one program, not a name with blanks
      {{"--scale", "0", "OS.OS"}, nullptr},
      {{"--scale", "two", "OS.OS"}, nullptr},
      {{"--until", "inf", "OS.OS"}, nullptr},
      {{"--until", "nan", "OS.OS"}, nullptr},
      {{"--until", "-0.5", "OS.OS"}, nullptr},
      {{"--until", "1e13", "OS.OS"}, nullptr},  // beyond the longest time: would overflow the clock
      {{"--until", "1000000000.5", "OS.OS"}, nullptr},
      {{"OS.OS"}, "--until 1e300"},
      {{"--timeout", "nan", "OS.OS"}, nullptr},
      {{"--timeout", "-1", "OS.OS"}, nullptr},
      {{"--timeout", "1e13", "OS.OS"}, nullptr},
      {{"--scale", "1e30", "OS.OS"}, nullptr},
      {{"--speed", "0", "OS.OS"}, nullptr},
      {{"--speed", "fast", "OS.OS"}, nullptr},
      {{"--speed", "1e5", "OS.OS"}, nullptr},
      {{"--speed", "10000000001", "OS.OS"}, nullptr},
      {{"--trace", "t.txt", "--trace-slot", "4294967297", "OS.OS"}, nullptr},
      {{"--bogus", "OS.OS"}, nullptr},
      {{"OS.OS"}, "--bogus"},
      {{"OS.OS"}, "OTHER.OS"},  // KEMT_OPTIONS holds options only
      {{"OS.OS"}, "--scale"},
  };
  for (const Case& c : cases) {
    const OptionsOutcome outcome = parse(c.words, c.defaults);
    EXPECT_FALSE(outcome.options) << c.words[0];
    EXPECT_EQ(outcome.exitStatus, 2) << c.words[0];
  }
}

TEST(Options, ASpeedIsWholeCommandsPerSecondOrMax) {
  EXPECT_EQ(parse({"--speed", "100000", "OS.OS"}).options->speed, 100'000);
  // The highest speed doesn't fit in 32 bits, so the option needs a wider type.
  EXPECT_EQ(parse({"--speed", "10000000000", "OS.OS"}).options->speed, 10'000'000'000);
  // `max` is stored as no value, the same as when no speed is given at all. It still has to
  // replace the 5 from the defaults, or a user could not lift a limit set there.
  EXPECT_EQ(parse({"--speed", "max", "OS.OS"}, "--speed 5").options->speed, std::nullopt);
  EXPECT_EQ(parse({"OS.OS"}).options->speed, std::nullopt);
}

TEST(Options, TimesFromZeroToTheLongestAreTaken) {
  // Both ends of the range are included: 0 and 1e9 are taken, while the test above refuses -0.5
  // and 1000000000.5.
  for (const char* seconds : {"0", "1e9", "0.000001"}) {
    const OptionsOutcome outcome = parse({"--until", seconds, "--timeout", seconds, "OS.OS"});
    ASSERT_TRUE(outcome.options) << seconds;
    EXPECT_EQ(outcome.options->untilSeconds, std::stod(seconds));
    EXPECT_EQ(outcome.options->timeoutSeconds, std::stod(seconds));
  }
}

TEST(Options, RefusedValuesAreNamedInPlainWords) {
  struct Case {
    std::vector<const char*> words;
    const char* message;
  };
  // A value out of range and one that is no number get the same sentence, with the value quoted as
  // typed. Slot 2 is in range but refused because `--trace` is missing.
  const Case cases[] = {
      {{"--scale", "0", "OS.OS"}, "kemt: --scale wants a whole number from 1 to 16, not '0'\n"},
      {{"--scale", "two", "OS.OS"}, "kemt: --scale wants a whole number from 1 to 16, not 'two'\n"},
      {{"--scale"}, "kemt: --scale wants N after it\n"},
      {{"--trace", "t.txt", "--trace-slot", "21", "OS.OS"},
       "kemt: --trace-slot wants a whole number from 1 to 20, not '21'\n"},
      {{"--trace-slot", "2", "OS.OS"}, "kemt: --trace-slot requires --trace\n"},
      {{"--replay", "/"}, "kemt: --replay wants a file, not the folder '/'\n"},
      {{"--events", "/no/such/events.txt", "OS.OS"},
       "kemt: --events wants a file that exists, not '/no/such/events.txt'\n"},
      {{"--until", "-1", "OS.OS"}, "kemt: --until wants a number of 0 or more, not '-1'\n"},
      {{"--check"}, "kemt: --check wants FILE after it\n"},
  };
  for (const Case& c : cases) {
    // gtest allows one stderr capture at a time, so each case must fetch its text before the next
    // one starts capturing.
    testing::internal::CaptureStderr();
    const OptionsOutcome outcome = parse(c.words);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.exitStatus, 2) << c.words[0];
    // The whole output is compared, so an extra line printed by the option parser would fail the
    // test too.
    EXPECT_EQ(printed, std::string(c.message) + "Run 'kemt --help' for the options.\n");
  }
}

TEST(Options, HelpShowsEachOptionWithTheWordForItsValue) {
  testing::internal::CaptureStdout();
  parse({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  // An option, the word for its value if it takes one (or a word it takes as it is), then its description.
  const std::regex optionLine{R"(  (-h, )?--[a-z-]+( [A-Z][A-Z:=-]*(\|[a-z]+)?( \.\.\.)?)?( {2,}\S.*)?)"};
  std::istringstream lines(help);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    // With position 0, `rfind` only tests whether the line starts with the text. Headings and
    // continued descriptions are skipped here, after their width has been checked.
    if (line.rfind("  -", 0) != 0) continue;
    ++options;
    EXPECT_TRUE(std::regex_match(line, optionLine)) << line;
  }
  // Without this count the loop would also pass on help text in which no option line was found.
  EXPECT_GT(options, 20);
  for (const char* shown : {"  --scale N ", "  --trace-slot N ", "  --replay FILE ", "  --env NAME=VALUE ",
                            "  --check FILE ...", "  --clock HH:MM:SS ", "\nRunning: the machine and its window\n"}) {
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  }
  // These are type names, ranges and headings in a parser's own terms, which must not show in
  // place of words such as `N` or `FILE`.
  for (const char* leaked : {"Option Group", "Needs", "INT", "TEXT", ":FILE", "[1 - 20]", "Positionals"}) {
    EXPECT_EQ(help.find(leaked), std::string::npos) << leaked;
  }
  // The first and last places found are the same unless the word occurs twice.
  EXPECT_EQ(help.find("--help"), help.rfind("--help")) << "--help listed more than once";
}

TEST(Options, VersionAndHelpExitAtOnceWithStatusZero) {
  for (const char* word : {"--version", "--help"}) {
    testing::internal::CaptureStdout();
    const OptionsOutcome outcome = parse({word});
    const std::string printed = testing::internal::GetCapturedStdout();
    // Options are empty here just as after an error, so only the status tells the two apart.
    EXPECT_FALSE(outcome.options);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_FALSE(printed.empty());
  }
}

}  // namespace
}  // namespace kemt

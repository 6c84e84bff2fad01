// The rules of DOS names on their own: the 8.3 form, short names for host
// names that do not fit it, wildcards, rename templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/names.h"

namespace kemt::dos_names {
namespace {

using Names = std::vector<std::string>;

TEST(DosNames, WhatFitsTheShortForm) {
  const struct {
    const char* name;
    bool fits;
  } cases[] = {
      {"OS.OS", true},        {"A", true},           {"ABCDEFGH.TXT", true},
      {"os.os", true},        {"A~1.TXT", true},     {"$!#%&'()-@^_`{}~.X", false},
      {"$!#%&.{}~", true},    {"ABCDEFGHI.TXT", false}, {"A.TEXT", false},
      {"A.", false},          {".A", false},         {"", false},
      {"A.B.C", false},       {"MY FILE.TXT", false}, {"A+B.TXT", false},
      {"A[1].TXT", false},    {"\x81" "BER.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fitsShortForm(c.name), c.fits) << c.name;
}

TEST(DosNames, ShortNamesOfADirectory) {
  const struct {
    Names hostNames;
    Names shortNames;
  } cases[] = {
      // Names that fit keep their form, upper-cased.
      {{"os.os", "Pic.Bmp"}, {"OS.OS", "PIC.BMP"}},
      // Long names: six characters, ~ and a number, counted in byte order.
      {{"longname2.txt", "longname1.txt"}, {"LONGNA~2.TXT", "LONGNA~1.TXT"}},
      {{"a very long name.jpeg"}, {"AVERYL~1.JPE"}},
      // Blanks and extra periods go; misfits become "_"; the extension is after the last period.
      {{"my.file.name.txt", "a+b=c.txt", "x y.t t"}, {"MYFILE~1.TXT", "A_B_C~1.TXT", "XY~1.TT"}},
      // Two names that differ in case only: the first in byte order keeps the name.
      {{"a.txt", "A.TXT"}, {"A~1.TXT", "A.TXT"}},
      // A host name that already reads like a short name keeps it; the generated one moves on.
      {{"longna~1.txt", "longname1.txt"}, {"LONGNA~1.TXT", "LONGNA~2.TXT"}},
      {{"longname1.txt", "longname2.txt", "longna~2.txt", "longname3.txt"},
       {"LONGNA~1.TXT", "LONGNA~3.TXT", "LONGNA~2.TXT", "LONGNA~4.TXT"}},
      // No usable characters in the name part.
      {{"+++.txt"}, {"___~1.TXT"}},
      {{"readme"}, {"README"}},
      {{"toolongname"}, {"TOOLON~1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.hostNames));
    EXPECT_EQ(shortNamesOf(c.hostNames), c.shortNames);
  }
}

TEST(DosNames, TheNumberShortensTheNameWhenItGrows) {
  Names hostNames;
  for (int i = 0; i < 12; ++i) hostNames.push_back("picture number " + std::to_string(100 + i) + ".bmp");
  const Names shortNames = shortNamesOf(hostNames);
  EXPECT_EQ(shortNames[0], "PICTUR~1.BMP");
  EXPECT_EQ(shortNames[8], "PICTUR~9.BMP");
  EXPECT_EQ(shortNames[9], "PICTU~10.BMP");
  EXPECT_EQ(shortNames[11], "PICTU~12.BMP");
}

// A camera's folder: thousands of names alike each take the next number,
// as in a small folder (and as fast: no name tries the numbers before it).
TEST(DosNames, AFolderOfNamesAlikeCountsOnThroughTheThousands) {
  Names hostNames;
  for (int i = 1; i <= 10'000; ++i) {
    const std::string digits = std::to_string(1'000'000 + i).substr(1);
    hostNames.push_back("IMG_20230101_" + digits + ".jpg");
  }
  const Names shortNames = shortNamesOf(hostNames);
  EXPECT_EQ(shortNames[0], "IMG_20~1.JPG");
  EXPECT_EQ(shortNames[9'998], "IMG~9999.JPG");
  EXPECT_EQ(shortNames[9'999], "IM~10000.JPG");
  EXPECT_EQ(std::set<std::string>(shortNames.begin(), shortNames.end()).size(), shortNames.size());
}

// The quick test before a lookup works out a folder's aliases must never
// rule out the alias a name really gets: checked on random folders of names
// that crowd the same aliases, and on a few it must rule out.
TEST(DosNames, AnAliasIsNeverRuledOut) {
  const std::string pieces[] = {"a", "B", "~", ".", " ", "long name", "Long File Name", ".text", ".TXT", "x.y.z",
                                "~1", "..", "dir", "\xe9", "+", "ABCDEFGH", "12345678.abcd"};
  std::uint32_t state = 12345;
  const auto next = [&] { return state = state * 1103515245u + 12345u, (state >> 16) % 17; };
  for (int folder = 0; folder < 300; ++folder) {
    Names hostNames;
    const std::size_t count = 1 + next() % 12;
    for (std::size_t index = 0; index < count; ++index) {
      std::string name;
      for (std::size_t piece = 0, pieceCount = 1 + next() % 4; piece < pieceCount; ++piece) name += pieces[next()];
      hostNames.push_back(name);
    }
    const Names shortNames = shortNamesOf(hostNames);
    for (std::size_t index = 0; index < count; ++index) {
      if (shortNames[index] == upperAscii(hostNames[index])) continue;  // kept its own name
      EXPECT_TRUE(mayBeAliasOf(hostNames[index], shortNames[index]))
          << '"' << hostNames[index] << "\" as " << shortNames[index];
    }
  }
  const struct {
    const char* hostName;
    const char* shortName;
    bool mayBe;
  } cases[] = {
      {"Long File Name.text", "LONGFI~1.TEX", true}, {"Long File Name.text", "LONGF~12.TEX", true},
      {"Long File Name.text", "LONGFI~1.TXT", false}, {"Long File Name.text", "LONGFI~1", false},
      {"other.text", "LONGFI~1.TEX", false},          {".hidden", "HIDDEN~1", true},
      {"a~b c.txt", "A~BC~1.TXT", true},               {"noextension", "NOEXTE~1.TXT", false},
      {"  .abc", "_~1.ABC", true},                     {"  .abc", "A~1.ABC", false},
      {"abcdefgh", "ABCDEFG~1", false},                {"ab", "ABC~1", false},
      {"a+b", "A_B~1", true},                          {"a b", "A_~1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mayBeAliasOf(c.hostName, c.shortName), c.mayBe) << c.hostName << " as " << c.shortName;
}

TEST(DosNames, WildcardsMatchFieldByField) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "OS.OS", true},           {"*.*", "README", true},
      {"*", "README", true},            {"*", "OS.OS", false},
      {"*.BMP", "PIC.BMP", true},       {"*.bmp", "PIC.BMP", true},
      {"*.BMP", "PIC.BM", false},       {"*.BM", "PIC.BMP", false},
      {"P*.*", "PIC.BMP", true},        {"P*X.*", "PIC.BMP", true},  // after * nothing counts
      {"?.TXT", "A.TXT", true},         {"?.TXT", "AB.TXT", false},
      {"??.TXT", "A.TXT", true},        {"PIC.BMP", "PIC.BMP", true},
      {"PIC.BMP", "PIC2.BMP", false},   {"*.", "README", true},
      {"*.", "OS.OS", false},           {"", "OS.OS", false},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // a name part beyond 8 characters is cut
      {"*.T?T", "A.TXT", true},         {"*.TX?", "A.TX", true},  // a ? at the end matches nothing too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
  for (const char* everything : {"*.*", "????????.???", "*.???", "????????.*"}) {
    EXPECT_TRUE(matchesEverything(everything)) << everything;
  }
  for (const char* notEverything : {"*", "*.TXT", "A*.*", "???????.???"}) {
    EXPECT_FALSE(matchesEverything(notEverything)) << notEverything;
  }
}

TEST(DosNames, RenameTemplates) {
  const struct {
    const char* name;
    const char* pattern;
    const char* renamed;
  } cases[] = {
      {"A.TXT", "*.BAK", "A.BAK"},      {"REPORT.TXT", "??X*.*", "REXORT.TXT"},
      {"A.TXT", "NEW.*", "NEW.TXT"},    {"A.TXT", "*", "A"},
      {"README", "*.OLD", "README.OLD"}, {"A.TXT", "b.?", "B.T"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(renamedByTemplate(c.name, c.pattern), c.renamed) << c.name << " " << c.pattern;
  }
}

TEST(DosNames, ValidPartsAndTheLastPart) {
  EXPECT_TRUE(isValidPart("My File (2).txt"));
  EXPECT_TRUE(isValidPart("\xE4" "rger"));
  for (const std::string& bad : {std::string(), std::string("a\0b", 3), std::string("tab\there"),
                                std::string("del\x7F"), std::string("a:b"), std::string("a*"),
                                std::string("a?"), std::string("a|b"), std::string("<a>"),
                                std::string("\"q\""), std::string(256, 'x')}) {
    EXPECT_FALSE(isValidPart(bad)) << ::testing::PrintToString(bad);
  }
  EXPECT_TRUE(isValidPart(std::string(255, 'x')));
  EXPECT_TRUE(isValidPatternPart("*.?MP"));
  EXPECT_FALSE(isValidPatternPart("*\x01"));

  const struct {
    const char* name;
    std::size_t start;
  } parts[] = {{"A.TXT", 0}, {"C:A.TXT", 2}, {"C:\\A.TXT", 3}, {"SUB\\DEEP/X", 9}, {"C:", 2}, {"\\", 1}};
  for (const auto& c : parts) EXPECT_EQ(lastPartStart(c.name), c.start) << c.name;
}

TEST(DosNames, DeviceNamesInAnyCaseWithAnyExtension) {
  const struct {
    const char* part;
    std::optional<Device> device;
  } cases[] = {
      {"NUL", Device::Null},        {"nul.txt", Device::Null},     {"Nul.", Device::Null},
      {"NUL.A.B", Device::Null},    {"CON", Device::NeverReady},   {"aux.dat", Device::NeverReady},
      {"PRN", Device::NeverReady},  {"com1", Device::NeverReady},  {"COM4.X", Device::NeverReady},
      {"lpt1.dat", Device::NeverReady}, {"LPT3", Device::NeverReady},
      {"NULL", std::nullopt},       {"NU", std::nullopt},          {"COM", std::nullopt},
      {"COM5", std::nullopt},       {"COM0", std::nullopt},        {"LPT4", std::nullopt},
      {"CONFIG.SYS", std::nullopt}, {"PRN1", std::nullopt},        {".NUL", std::nullopt},
      {"NUL ", std::nullopt},       {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(deviceNamed(c.part), c.device) << c.part;
}

}  // namespace
}  // namespace kemt::dos_names

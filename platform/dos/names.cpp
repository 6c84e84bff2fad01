#include "platform/dos/names.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <optional>
#include <set>

namespace kemt::dos_names {
namespace {

constexpr std::size_t BASE_CHARACTERS = 8;
constexpr std::size_t EXTENSION_CHARACTERS = 3;
constexpr std::size_t ALIAS_BASE_CHARACTERS = 6;
constexpr std::string_view FORBIDDEN_IN_NAMES = "\"*:<>?|\\/";
// Punctuation that DOS allows in an 8.3 name besides letters, digits and bytes 128 to 255.
constexpr std::string_view SHORT_NAME_PUNCTUATION = "!#$%&'()-@^_`{}~";

// The names of DOS's devices, without an extension.
struct DeviceNaming {
  std::string_view name;
  Device device;
};
constexpr DeviceNaming DEVICE_NAMES[] = {
    {"NUL", Device::Null},         {"CON", Device::NeverReady},  {"AUX", Device::NeverReady},
    {"PRN", Device::NeverReady},   {"COM1", Device::NeverReady}, {"COM2", Device::NeverReady},
    {"COM3", Device::NeverReady},  {"COM4", Device::NeverReady}, {"LPT1", Device::NeverReady},
    {"LPT2", Device::NeverReady},  {"LPT3", Device::NeverReady},
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool isShortNameByte(unsigned char byte) {
  if (byte >= 128) return true;
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
    return true;
  }
  return SHORT_NAME_PUNCTUATION.find(char(byte)) != std::string_view::npos;
}

// Up to eight characters of a short name's field, kept off the heap: a
// lookup of an alias makes them for every entry of a folder.
struct ShortField {
  std::array<char, BASE_CHARACTERS> bytes{};
  std::size_t size = 0;
  std::string_view text() const { return {bytes.data(), size}; }
};

// The first `limit` (at most eight) characters of a host name part as a
// short name can hold them: upper case, blanks and periods dropped, other
// misfits turned into "_".
// The character a short name holds for a host name's character: upper case, or "_" for a misfit.
char shortCharacterOf(char c) { return isShortNameByte(static_cast<unsigned char>(c)) ? upper(c) : '_'; }

ShortField shortFieldOf(std::string_view text, std::size_t limit) {
  ShortField field;
  for (const char c : text) {
    if (field.size == limit) break;
    if (c == ' ' || c == '.') continue;
    field.bytes[field.size++] = shortCharacterOf(c);
  }
  return field;
}

// A name in the eleven characters of a directory entry: the name padded
// with blanks to 8, the extension padded to 3. A "*" fills the rest of its
// field with "?".
std::array<char, 11> fieldsOf(std::string_view name) {
  std::array<char, 11> fields;
  fields.fill(' ');
  const std::size_t period = name.find('.');
  const auto fill = [&fields](std::string_view part, std::size_t first, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(fields.begin() + long(first + i), fields.begin() + long(first + width), '?');
        return;
      }
      fields[first + i] = upper(part[i]);
    }
  };
  fill(name.substr(0, period), 0, BASE_CHARACTERS);
  if (period != std::string_view::npos) {
    std::string_view extension = name.substr(period + 1);
    extension = extension.substr(0, extension.find('.'));
    fill(extension, BASE_CHARACTERS, EXTENSION_CHARACTERS);
  }
  return fields;
}

// What an alias is made of: up to six characters of the name and up to
// three of its extension, leading periods left out.
struct AliasParts {
  ShortField base;
  ShortField extension;
};

// The texts of a host name that its alias is made from: the base before
// the last period and the extension after it, leading periods left out.
struct AliasSources {
  std::string_view base;
  std::optional<std::string_view> extension;
};

AliasSources aliasSourcesOf(std::string_view hostName) {
  std::string_view name = hostName;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  const std::size_t period = name.rfind('.');
  if (period == std::string_view::npos) return {name, std::nullopt};
  return {name.substr(0, period), name.substr(period + 1)};
}

AliasParts aliasPartsOf(std::string_view hostName) {
  const AliasSources sources = aliasSourcesOf(hostName);
  AliasParts parts{shortFieldOf(sources.base, ALIAS_BASE_CHARACTERS),
                   sources.extension ? shortFieldOf(*sources.extension, EXTENSION_CHARACTERS) : ShortField{}};
  if (parts.base.size == 0) parts.base = shortFieldOf("_", 1);
  return parts;
}

// Whether the alias base that aliasPartsOf makes of the text starts with
// the prefix, worked out one character at a time: a folder's lookup of an
// alias asks it of every entry, and most differ at the first character.
bool aliasBaseStartsWith(std::string_view text, std::string_view prefix) {
  std::size_t size = 0;
  for (const char c : text) {
    if (size == prefix.size()) return true;
    if (size == ALIAS_BASE_CHARACTERS) return false;
    if (c == ' ' || c == '.') continue;
    if (shortCharacterOf(c) != prefix[size++]) return false;
  }
  if (size == 0) return prefix.empty() || prefix == "_";  // an empty base is "_"
  return size >= prefix.size();
}

}  // namespace

std::string upperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper(c);
  return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return upper(x) == upper(y); });
}

bool isNameByte(unsigned char byte) {
  if (byte < 32 || byte == 127) return false;
  return FORBIDDEN_IN_NAMES.find(char(byte)) == std::string_view::npos;
}

bool isValidPart(std::string_view part) {
  if (part.empty() || part.size() > MAX_PART_BYTES) return false;
  return std::all_of(part.begin(), part.end(),
                     [](char c) { return isNameByte(static_cast<unsigned char>(c)); });
}

bool isValidPatternPart(std::string_view part) {
  if (part.empty() || part.size() > MAX_PART_BYTES) return false;
  return std::all_of(part.begin(), part.end(), [](char c) {
    return c == '*' || c == '?' || isNameByte(static_cast<unsigned char>(c));
  });
}

bool fitsShortForm(std::string_view name) {
  const std::size_t period = name.find('.');
  const std::string_view base = name.substr(0, period);
  if (base.empty() || base.size() > BASE_CHARACTERS) return false;
  if (period != std::string_view::npos) {
    const std::string_view extension = name.substr(period + 1);
    if (extension.empty() || extension.size() > EXTENSION_CHARACTERS) return false;
    if (extension.find('.') != std::string_view::npos) return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return c == '.' || isShortNameByte(static_cast<unsigned char>(c));
  });
}

std::vector<std::string> shortNamesOf(std::span<const std::string> hostNames) {
  std::vector<std::size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

  std::vector<std::string> shortNames(hostNames.size());
  std::set<std::string> taken;
  std::vector<std::size_t> needAlias;
  for (const std::size_t index : order) {
    const std::string candidate = upperAscii(hostNames[index]);
    if (fitsShortForm(candidate) && taken.insert(candidate).second) {
      shortNames[index] = candidate;
    } else {
      needAlias.push_back(index);
    }
  }
  // For each base and extension, the number after the one its last alias
  // took: every lower number was taken then and still is, so the search goes
  // on from there, and a folder of names alike costs no more than others.
  std::map<std::pair<std::string, std::string>, std::size_t> nextNumbers;
  for (const std::size_t index : needAlias) {
    const AliasParts parts = aliasPartsOf(hostNames[index]);
    const std::string_view base = parts.base.text(), extension = parts.extension.text();
    std::size_t& next = nextNumbers.try_emplace({std::string(base), std::string(extension)}, 1).first->second;
    for (std::size_t number = next;; ++number) {
      const std::string tail = "~" + std::to_string(number);
      const std::size_t keep = tail.size() < BASE_CHARACTERS ? BASE_CHARACTERS - tail.size() : 1;
      std::string candidate = std::string(base.substr(0, keep)) + tail;
      if (!extension.empty()) candidate += "." + std::string(extension);
      if (taken.insert(candidate).second) {
        shortNames[index] = std::move(candidate);
        next = number + 1;
        break;
      }
    }
  }
  return shortNames;
}

bool mayBeAliasOf(std::string_view hostName, std::string_view shortName) {
  const std::size_t period = shortName.find('.');
  const std::string_view shortBase = shortName.substr(0, period);
  const std::size_t tilde = shortBase.rfind('~');
  if (tilde == std::string_view::npos) return false;
  const std::string_view shortExtension = period == std::string_view::npos ? "" : shortName.substr(period + 1);
  const AliasSources sources = aliasSourcesOf(hostName);
  if (!aliasBaseStartsWith(sources.base, shortBase.substr(0, tilde))) return false;
  const ShortField extension =
      sources.extension ? shortFieldOf(*sources.extension, EXTENSION_CHARACTERS) : ShortField{};
  return extension.text() == shortExtension;
}

bool matchesPattern(std::string_view pattern, std::string_view shortName) {
  const std::array<char, 11> wanted = fieldsOf(pattern);
  const std::array<char, 11> fields = fieldsOf(shortName);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != fields[i]) return false;
  }
  return true;
}

bool hasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool matchesEverything(std::string_view pattern) {
  const std::array<char, 11> fields = fieldsOf(pattern);
  return std::all_of(fields.begin(), fields.end(), [](char c) { return c == '?'; });
}

std::string renamedByTemplate(std::string_view shortName, std::string_view pattern) {
  const auto split = [](std::string_view name) {
    const std::size_t period = name.find('.');
    if (period == std::string_view::npos) return std::pair{name, std::string_view{}};
    std::string_view extension = name.substr(period + 1);
    return std::pair{name.substr(0, period), extension.substr(0, extension.find('.'))};
  };
  const auto fill = [](std::string_view field, std::string_view wanted, std::size_t width) {
    std::string result;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (wanted[i] == '*') {
        if (i < field.size()) result += field.substr(i);
        break;
      }
      if (wanted[i] == '?') {
        if (i < field.size()) result += field[i];
      } else {
        result += upper(wanted[i]);
      }
    }
    return result.substr(0, width);
  };
  const auto [base, extension] = split(shortName);
  const auto [wantedBase, wantedExtension] = split(pattern);
  std::string result = fill(base, wantedBase, BASE_CHARACTERS);
  const std::string newExtension = fill(extension, wantedExtension, EXTENSION_CHARACTERS);
  if (!newExtension.empty()) result += "." + newExtension;
  return result;
}

std::optional<Device> deviceNamed(std::string_view part) {
  const std::string_view base = part.substr(0, part.find('.'));
  for (const DeviceNaming& naming : DEVICE_NAMES) {
    if (equalIgnoringCase(base, naming.name)) return naming.device;
  }
  return std::nullopt;
}

std::size_t lastPartStart(std::string_view name) {
  const std::size_t prefix = name.size() >= 2 && name[1] == ':' ? 2 : 0;
  const std::size_t separator = name.find_last_of("\\/");
  if (separator == std::string_view::npos || separator < prefix) return prefix;
  return separator + 1;
}

}  // namespace kemt::dos_names

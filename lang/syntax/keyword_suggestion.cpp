#include "lang/syntax/keyword_suggestion.h"

#include <utility>

#include "lang/syntax/keywords.h"

namespace kemt {
namespace {

// The lines that are no command but that programs write to be found.
constexpr std::string_view MARKER_WORDS[] = {"ENDIF", "ENDKEYWAIT", "REPAIR"};

// Whether the keyword is a whole line that a mistyped line could have meant.
bool isWholeLineKeyword(std::string_view keyword) { return keyword != "+" && keyword != "-"; }

}  // namespace

bool oneEditApart(std::string_view first, std::string_view second) {
  if (first.size() < second.size()) std::swap(first, second);
  if (first.size() - second.size() > 1) return false;
  std::size_t at = 0;
  while (at < second.size() && first[at] == second[at]) ++at;
  if (first.size() != second.size()) return first.substr(at + 1) == second.substr(at);  // an insertion
  if (at == first.size()) return false;                                                 // equal
  if (first.substr(at + 1) == second.substr(at + 1)) return true;                       // a substitution
  return at + 1 < first.size() && first[at] == second[at + 1] && first[at + 1] == second[at] &&
         first.substr(at + 2) == second.substr(at + 2);  // a swap of neighbours
}

std::optional<std::string_view> keywordOneEditFrom(std::string_view upperLine) {
  std::optional<std::string_view> found;
  int near = 0;
  const auto consider = [&](std::string_view keyword) {
    if (!oneEditApart(upperLine, keyword)) return;
    ++near;
    found = keyword;
  };
  for (const KeywordEntry& entry : KEYWORDS) {
    if (isWholeLineKeyword(entry.text)) consider(entry.text);
  }
  for (const std::string_view word : MARKER_WORDS) consider(word);
  if (near != 1) return std::nullopt;
  return found;
}

}  // namespace kemt

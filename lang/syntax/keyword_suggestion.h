#pragma once
// The keyword a mistyped line most likely meant: the one keyword, or marker
// word (ENDIF, ENDKEYWAIT, REPAIR), that a single edit turns the line into.
#include <optional>
#include <string_view>

namespace kemt {

// Whether one insertion, deletion, substitution or swap of two neighbouring
// characters turns one text into the other; equal texts are zero edits apart.
bool oneEditApart(std::string_view first, std::string_view second);

// The keyword or marker word one edit away from an upper-cased line, when
// exactly one is; nothing when none is, or two or more are. The block
// lines "+" and "-" are left out: any line that starts so is one already.
std::optional<std::string_view> keywordOneEditFrom(std::string_view upperLine);

}  // namespace kemt

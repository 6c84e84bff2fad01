#pragma once
// Program lines shown in messages and traces, one output line each whatever
// bytes they hold.
#include <string>
#include <string_view>

namespace kemt {

// The text with every byte outside the printable ASCII range written as
// \xNN; DOS paths keep their backslashes as they are.
std::string visibleText(std::string_view text);
// Appends the visible form of the text to `out`.
void appendVisibleText(std::string& out, std::string_view text);

}  // namespace kemt

#pragma once
// How `kemt --help` lays out the options: each option with the word for the
// value it takes (FILE, N, ...), its description wrapped beside it, and each
// section under its title and what it is about.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace kemt {

// The layout for `app`; set it before the option groups are added, which take
// their parent's.
std::shared_ptr<CLI::Formatter> helpLayout();

// A parse error in plain words: CLI11's "--scale: 1 required N missing"
// becomes "--scale wants N after it", and a refused value's "--scale: wants
// ..." reads "--scale wants ..."; other messages pass as they are.
std::string plainParseError(const std::string& message);

}  // namespace kemt

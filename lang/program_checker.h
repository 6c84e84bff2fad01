#pragma once
// Judging a program's text without running it: what would end a run with
// the fatal error screen, and what runs otherwise than its author likely
// meant. It reads the lines as the interpreter does (the same keyword
// table, line facts and label searches) and follows every way execution
// can go from the first line and from the line after "REPAIR".
#include <cstddef>
#include <string>
#include <vector>

#include "kernel/base/program_text.h"

namespace kemt {

enum class Severity { Error, Warning };

struct Finding {
  std::size_t lineNumber;  // 1-based line of the program text
  Severity severity;
  std::string text;
};

// Every finding of the program, ordered by line.
std::vector<Finding> checkProgram(const ProgramText& program);

}  // namespace kemt

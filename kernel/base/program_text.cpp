#include "kernel/base/program_text.h"

#include <algorithm>
#include <unordered_map>

namespace kemt {

std::string toUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return upper;
}

ProgramText::ProgramText(std::string text) : text_(std::move(text)), upper_(toUpperAscii(text_)) {
  // Split at every LINE_END: a 255 inside a file's line splits it for the reader too.
  std::size_t start = 0;
  while (start < text_.size()) {
    std::size_t end = text_.find(LINE_END, start);
    if (end == std::string::npos) end = text_.size();  // only when built from a text without its last LINE_END
    Line line{nullptr, std::uint32_t(start), std::uint32_t(end - start), -1, NO_LINE, {}};
    line.facts = lineFactsOf(std::string_view(upper_).substr(start, end - start));
    if (line.facts.word == OperandWord::Repair && repairLine_ == NOT_FOUND) repairLine_ = lines_.size();
    lines_.push_back(line);
    start = end + 1;
  }

  // Group equal lines as written; then each line learns which group its
  // upper-cased text would find as a label.
  std::unordered_map<std::string_view, std::int32_t> groups;
  groups.reserve(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto [entry, added] = groups.try_emplace(this->line(i), std::int32_t(targets_.size()));
    if (added) targets_.emplace_back();
    targets_[std::size_t(entry->second)].push_back(std::uint32_t(i));
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto found = groups.find(upperLine(i)); found != groups.end()) {
      lines_[i].labelTargets = found->second;
      lines_[i].firstLabel = targets_[std::size_t(found->second)].front();
    }
  }
  lineCount_ = lines_.size();
  endIfFrom_.assign(lines_.size() + 1, NO_LINE);
  for (std::size_t i = lines_.size(); i-- > 0;) {
    endIfFrom_[i] = lines_[i].facts.word == OperandWord::EndIf ? std::uint32_t(i) : endIfFrom_[i + 1];
  }
}

void ProgramText::bindHandlers(std::span<const CommandHandler> handlersById) {
  for (Line& line : lines_) line.handler = handlersById[std::size_t(line.facts.command)];
}

std::size_t ProgramText::findLabelAfter(std::size_t labelLine, std::size_t from) const {
  const std::int32_t group = lines_[labelLine].labelTargets;
  if (group < 0) return NOT_FOUND;
  const std::vector<std::uint32_t>& targets = targets_[std::size_t(group)];
  const auto found = std::lower_bound(targets.begin(), targets.end(), from);
  return found == targets.end() ? NOT_FOUND : *found;
}


}  // namespace kemt

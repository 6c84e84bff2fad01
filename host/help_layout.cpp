#include "host/help_layout.h"

#include <regex>
#include <sstream>

namespace kemt {
namespace {

constexpr std::size_t NAME_COLUMNS = 26;  // an option and its value word, then the description
constexpr std::size_t LINE_COLUMNS = 80;

// The description's words in lines that end before LINE_COLUMNS, each after
// the indentation of the column they start in.
std::string wrapped(const std::string& description, std::size_t indent) {
  std::istringstream words(description);
  std::string text, word;
  std::size_t column = indent;
  while (words >> word) {
    if (column > indent && column + 1 + word.size() > LINE_COLUMNS) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
    } else if (column > indent) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
  }
  return text;
}

class HelpLayout final : public CLI::Formatter {
 public:
  HelpLayout() { column_width(NAME_COLUMNS); }

  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [options] PROGRAM\n";
  }

  // The positional PROGRAM and the options outside the sections, without a title.
  std::string make_group(std::string, bool, std::vector<const CLI::Option*> options) const override {
    std::string text = "\n";
    for (const CLI::Option* option : options) text += make_option(option, false);
    return text;
  }

  std::string make_footer(const CLI::App* app) const override {
    std::istringstream paragraphs(app->get_footer());
    std::string text;
    for (std::string paragraph; std::getline(paragraphs, paragraph);) text += wrapped(paragraph, 0) + "\n";
    return text;
  }

  // A section: its title and what it is about, then its options (--help,
  // which every section holds too, only once, above them).
  std::string make_expanded(const CLI::App* section) const override {
    std::string text = "\n" + section->get_group() + ": " + section->get_description() + "\n";
    for (const CLI::Option* option : section->get_options()) {
      if (option != section->get_help_ptr()) text += make_option(option, false);
    }
    return text;
  }

  std::string make_option(const CLI::Option* option, bool positional) const override {
    std::string text = "  " + make_option_name(option, positional) + make_option_opts(option);
    if (text.size() < NAME_COLUMNS) {
      text.append(NAME_COLUMNS - text.size(), ' ');
    } else {
      text += '\n';
      text.append(NAME_COLUMNS, ' ');
    }
    return text + wrapped(option->get_description(), NAME_COLUMNS) + "\n";
  }

  // "-h, --help"; a positional by its name alone.
  std::string make_option_name(const CLI::Option* option, bool) const override {
    if (option->get_positional()) return option->get_name(true, false);
    std::string names = option->get_name(false, true);
    for (std::size_t comma = names.find(','); comma != std::string::npos; comma = names.find(',', comma + 2)) {
      names.insert(comma + 1, " ");
    }
    return names;
  }

  // The word for the value an option takes, with "..." when several values
  // may follow it (an option given again for each value has it in its words).
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_positional() || option->get_type_size() == 0) return "";
    std::string text = " " + option->get_type_name();
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size && option->get_allow_extra_args()) {
      text += " ...";
    }
    return text;
  }
};

}  // namespace

std::shared_ptr<CLI::Formatter> helpLayout() { return std::make_shared<HelpLayout>(); }

std::string plainParseError(const std::string& message) {
  static const std::regex MISSING_VALUE{R"(^(\S+): \d+ required (\S+) missing$)"};
  static const std::regex REFUSED_VALUE{R"(^(--\S+): (wants .*)$)"};
  std::smatch parts;
  if (std::regex_match(message, parts, MISSING_VALUE)) return parts[1].str() + " wants " + parts[2].str() + " after it";
  if (std::regex_match(message, parts, REFUSED_VALUE)) return parts[1].str() + " " + parts[2].str();
  return message;
}

}  // namespace kemt

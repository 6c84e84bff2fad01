#pragma once
// The DOS environment of the emulated PC: variables by upper-case name, as
// SET shows them. Programs started from the PC get a copy of it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kemt {

class Environment {
 public:
  // The machine starts with COMSPEC naming the command interpreter.
  Environment() { set("COMSPEC", "C:\\COMMAND.COM"); }

  std::optional<std::string> get(std::string_view name) const;
  // Sets a variable; an empty value removes it. Names are kept in upper case.
  void set(std::string_view name, std::string_view value);
  const std::map<std::string, std::string>& variables() const { return variables_; }

 private:
  std::map<std::string, std::string> variables_;
};

}  // namespace kemt

/*
 * Names are upper-cased on both reading and writing, so "Path" and "PATH" reach the same variable.
 */
#include "platform/dos/environment.h"

#include "platform/dos/names.h"

namespace kemt {

std::optional<std::string> Environment::get(std::string_view name) const {
  const auto found = variables_.find(dos_names::upperAscii(name));
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

void Environment::set(std::string_view name, std::string_view value) {
  std::string key = dos_names::upperAscii(name);
  // Removing a name that was never set does nothing.
  if (value.empty()) {
    variables_.erase(key);
  } else {
    variables_[std::move(key)] = std::string(value);
  }
}

}  // namespace kemt

#pragma once
// The handlers of the commands and the tables that name them. Each file of
// command handlers exports one table of (keyword, handler) entries; the
// dispatcher lists every table once. A handler that returns has handled its
// line; one that ends the step early sets Step::ended.
#include <span>

#include "lang/syntax/keywords.h"

namespace kemt {

class Machine;

// What lives through one interpreter step and no longer.
struct Step {
  bool blockMode = false;     // between a "+" and a "-" line: the next command runs in this step too
  bool ended = false;         // a command ended the step at once
  int freeSlotSearch = 0;     // where the search for a free slot goes on within this step
};

using CommandHandler = void (*)(Machine&, Step&);

struct CommandEntry {
  CommandId id;
  CommandHandler handler;
};

using CommandTable = std::span<const CommandEntry>;

}  // namespace kemt

#pragma once
// A small error: reported on the spot, after which the interpreter goes on.
#include <string_view>

namespace kemt {

class Machine;

// Shows one or two message lines at the top of the screen, beeps and waits
// for a key.
void smallError(Machine& machine, std::string_view line, std::string_view secondLine = {});

}  // namespace kemt

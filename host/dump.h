#pragma once
// The machine's state as JSON, written when a run stops, for tests and tools.
#include <nlohmann/json.hpp>

#include "kernel/base/machine.h"
#include "platform/halt.h"

namespace kemt {

nlohmann::ordered_json dumpMachine(const Machine& machine, EndReason reason);

}  // namespace kemt

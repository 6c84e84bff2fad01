/*
 * Both overloads throw RuntimeError by value, so neither returns to its caller.
 */
#include "kernel/base/error_context.h"

#include <utility>

namespace kemt {

void raiseRuntimeError(std::string reason) { throw RuntimeError{std::move(reason)}; }

void raiseRuntimeError(const char* reason) { throw RuntimeError{reason}; }

}  // namespace kemt

/*
 * Turns a stored host error number into text on demand.
 */
#include "platform/dos/file_outcome.h"

#include <system_error>

namespace kemt {

std::string FileOutcome::hostReason() const {
  // Even 0 would yield a message.
  return hostError_ == 0 ? std::string() : std::system_category().message(hostError_);
}

}  // namespace kemt

#include "host/alsa_messages.h"

#include <dlfcn.h>

namespace kemt {
namespace {

// ALSA's error handler type (snd_lib_error_handler_t in its headers).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's snd_lib_error_set_handler in the library held open, or null.
SetAlsaErrorHandler setHandlerOf(void* library) {
  return library ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}

}  // namespace

// The library SDL loads is the one already loaded here, so the handler set
// here is the one its messages go through.
QuietAlsaMessages::QuietAlsaMessages() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
  if (const SetAlsaErrorHandler setHandler = setHandlerOf(library_)) setHandler(discardAlsaMessage);
}

QuietAlsaMessages::~QuietAlsaMessages() {
  if (const SetAlsaErrorHandler setHandler = setHandlerOf(library_)) setHandler(nullptr);
  if (library_) dlclose(library_);
}

}  // namespace kemt

#include "platform/zeroed_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace kemt {
namespace {

constexpr std::size_t PAGE_BYTES = 4096;
constexpr std::array<std::uint8_t, PAGE_BYTES> ZERO_PAGE{};

// Sets count bytes to 0 page by page, leaving alone the pages that hold
// only zeros: reading a page that was never written costs far less than
// writing it.
void clearWritten(std::uint8_t* bytes, std::size_t count) {
  for (std::size_t at = 0; at < count; at += PAGE_BYTES) {
    const std::size_t length = std::min(PAGE_BYTES, count - at);
    if (std::memcmp(bytes + at, ZERO_PAGE.data(), length) != 0) std::memset(bytes + at, 0, length);
  }
}

}  // namespace

void ZeroedBytes::replaceStorage(std::size_t count, std::size_t kept) {
  std::unique_ptr<std::uint8_t[], Release> storage(static_cast<std::uint8_t*>(std::calloc(count, 1)));
  if (!storage) throw std::bad_alloc();
  if (kept > 0) std::memcpy(storage.get(), storage_.get(), kept);
  storage_ = std::move(storage);
  capacity_ = count;
  handedOutEnd_ = kept;
}

void ZeroedBytes::assignZeros(std::size_t count) {
  if (count > capacity_) {
    replaceStorage(count, 0);
  } else {
    clearWritten(storage_.get(), std::min(count, handedOutEnd_));
  }
  size_ = count;
  handedOutEnd_ = std::max(handedOutEnd_, count);
}

void ZeroedBytes::resize(std::size_t count) {
  if (count > capacity_) {
    replaceStorage(count, size_);
  } else if (count > size_ && handedOutEnd_ > size_) {
    clearWritten(storage_.get() + size_, std::min(count, handedOutEnd_) - size_);
  }
  size_ = count;
  handedOutEnd_ = std::max(handedOutEnd_, count);
}

}  // namespace kemt

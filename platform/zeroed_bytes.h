#pragma once
// A run of bytes that starts zeroed, for the PC's memory and its screens.
// New storage is taken zeroed from the allocator, so pages that nothing
// writes cost neither time nor memory, and the storage is used again while
// it is large enough, so that a mode set after another clears only what
// the earlier ones may have written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace kemt {

class ZeroedBytes {
 public:
  ZeroedBytes() = default;
  explicit ZeroedBytes(std::size_t count) { assignZeros(count); }

  // Makes it count bytes, every one 0.
  void assignZeros(std::size_t count);
  // Makes it count bytes: those it held up to count as they were, the new ones 0.
  void resize(std::size_t count);
  void clear() { size_ = 0; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t* data() { return storage_.get(); }
  const std::uint8_t* data() const { return storage_.get(); }
  std::uint8_t& operator[](std::size_t index) { return storage_[index]; }
  std::uint8_t operator[](std::size_t index) const { return storage_[index]; }
  operator std::span<std::uint8_t>() { return {storage_.get(), size_}; }
  operator std::span<const std::uint8_t>() const { return {storage_.get(), size_}; }

 private:
  struct Release {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  // Takes new zeroed storage of count bytes that holds the first `kept` bytes held so far.
  void replaceStorage(std::size_t count, std::size_t kept);

  std::unique_ptr<std::uint8_t[], Release> storage_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t handedOutEnd_ = 0;  // the bytes from here to capacity_ were never handed out: still 0
};

}  // namespace kemt

// Bytes that start zeroed: whatever was written before, a new size shows
// zeros where it says so, also in storage used again and beyond an
// earlier, larger size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/zeroed_bytes.h"

namespace kemt {
namespace {

bool allZeroFrom(const ZeroedBytes& bytes, std::size_t first) {
  const std::span<const std::uint8_t> all = bytes;
  return std::all_of(all.begin() + std::ptrdiff_t(first), all.end(), [](std::uint8_t b) { return b == 0; });
}

void fill(ZeroedBytes& bytes, std::uint8_t value) {
  const std::span<std::uint8_t> all = bytes;
  std::fill(all.begin(), all.end(), value);
}

TEST(PlatformZeroedBytes, EverySizeShowsZerosWhateverWasWrittenBefore) {
  ZeroedBytes bytes(10000);
  EXPECT_TRUE(allZeroFrom(bytes, 0));
  fill(bytes, 5);
  bytes.assignZeros(6000);  // smaller: the storage is used again
  EXPECT_EQ(bytes.size(), 6000u);
  EXPECT_TRUE(allZeroFrom(bytes, 0));
  fill(bytes, 6);
  bytes.assignZeros(9000);  // larger than the last size, within what an earlier one wrote
  EXPECT_TRUE(allZeroFrom(bytes, 0));
  bytes.assignZeros(50000);  // beyond the storage
  EXPECT_TRUE(allZeroFrom(bytes, 0));
  bytes.clear();
  EXPECT_TRUE(bytes.empty());
}

TEST(PlatformZeroedBytes, ResizeKeepsWhatItHeldAndZerosTheNewBytes) {
  ZeroedBytes bytes(8192);
  fill(bytes, 3);
  bytes.resize(100);
  bytes[50] = 4;
  bytes.resize(8192);  // bytes 100 on were written before the first resize: they come back as 0
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[50], 4);
  EXPECT_EQ(bytes[99], 3);
  EXPECT_TRUE(allZeroFrom(bytes, 100));
  bytes.resize(20000);  // new storage keeps the bytes
  EXPECT_EQ(bytes[99], 3);
  EXPECT_TRUE(allZeroFrom(bytes, 100));
}

}  // namespace
}  // namespace kemt

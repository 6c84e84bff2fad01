// The emulated PC's 1 MB address space: segment:offset arithmetic, wrapping and blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/memory.h"

namespace kemt {
namespace {

TEST(PlatformMemory, SegmentOffsetAddressesWrapAtOneMegabyte) {
  struct Case {
    SegmentOffset address;
    std::uint32_t linear;
  };
  for (const Case& test : std::initializer_list<Case>{
           {{0x0000, 0x0000}, 0x00000},
           {{0x1234, 0x0010}, 0x12350},
           {{0x0001, 0xFFFF}, 0x1000F},  // the offset carries into the next paragraph
           {{0xF000, 0xFFFE}, 0xFFFFE},  // the BIOS model byte
           {{0xFFFF, 0x000F}, 0xFFFFF},
           {{0xFFFF, 0x0010}, 0x00000},  // one past the top wraps to 0
           {{0xFFFF, 0xFFFF}, 0x0FFEF},
       }) {
    EXPECT_EQ(Memory::linear(test.address), test.linear)
        << std::hex << test.address.segment << ':' << test.address.offset;
  }
}

TEST(PlatformMemory, ByteAccessesWrapAndStringWritesWrapInTheirSegment) {
  Memory memory;
  EXPECT_EQ(memory.read(0xFFFFF), 0);  // it starts all zero
  memory.write(0x100005, 7);
  EXPECT_EQ(memory.read(5), 7);
  EXPECT_EQ(memory.read(0x100005), 7);

  const std::uint8_t bytes[] = {1, 2, 3};
  // At the top of memory: FFFF:000E and 000F, then FFFF:0010 is address 0.
  memory.writeFrom({0xFFFF, 0x000E}, bytes);
  EXPECT_EQ(memory.read(0xFFFFE), 1);
  EXPECT_EQ(memory.read(0xFFFFF), 2);
  EXPECT_EQ(memory.read(0x00000), 3);
  // At the end of a segment the offset wraps to 0 of the same segment, not into the next.
  memory.writeFrom({0x3000, 0xFFFF}, bytes);
  EXPECT_EQ(memory.read(0x3FFFF), 1);
  EXPECT_EQ(memory.read(0x30000), 2);
  EXPECT_EQ(memory.read(0x30001), 3);
  EXPECT_EQ(memory.read(0x40000), 0);
}

TEST(PlatformMemory, BlocksLieWhollyInsideTheMegabyte) {
  Memory memory;
  const std::span<std::uint8_t> inside = memory.block(0x12340, 16);
  ASSERT_EQ(inside.size(), 16u);
  inside[15] = 9;
  EXPECT_EQ(memory.read(0x1234F), 9);  // a block is the memory itself, not a copy

  EXPECT_EQ(memory.block(0xFFFF0, 16).size(), 16u);  // up to the last byte
  EXPECT_EQ(memory.block(0, Memory::BYTES).size(), Memory::BYTES);
  EXPECT_TRUE(memory.block(0xFFFF1, 16).empty());  // one byte too far
  EXPECT_TRUE(memory.block(Memory::BYTES + 1, 0).empty());
  EXPECT_TRUE(memory.block(0x10, std::size_t(-1)).empty());  // no overflow in the check
  const Memory& readOnly = memory;
  EXPECT_EQ(readOnly.block(0x1234F, 1)[0], 9);
  EXPECT_TRUE(readOnly.block(0xFFFFF, 2).empty());
}

}  // namespace
}  // namespace kemt

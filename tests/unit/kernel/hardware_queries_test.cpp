// What start-up finds out: the adapter by its mode trial on each emulated
// adapter, the memory sizes, the video memory query and the machine type.
#include <gtest/gtest.h>

#include "kernel/base/interrupt_call.h"
#include "kernel/hardware_queries.h"
#include "lang/data_cells.h"
#include "tests/support/bios_machine.h"

namespace kemt::testing {
namespace {

TEST(DetectVideo, EachAdapterIsNamedByTheModesItCanShow) {
  struct Case {
    VideoAdapterType adapter;
    std::string_view name;
    int code;
  };
  for (const Case& expected : {Case{VideoAdapterType::Vga, "VGA", 4}, Case{VideoAdapterType::Ega, "EGA", 3},
                               Case{VideoAdapterType::Cga, "CGA", 1},
                               Case{VideoAdapterType::Hercules, "Hercules monochome", 2}}) {
    // Each adapter gets a fresh machine, so no mode or cell left by the previous case can pass for
    // a result of this one.
    BiosMachine bios(expected.adapter);
    const DetectedVideo found = detectVideo(bios.machine);
    EXPECT_EQ(found.name, expected.name);
    EXPECT_EQ(found.code, expected.code);
    // The code is kept in two places, the drawing state and a data cell that programs can read,
    // and both must agree with the returned one.
    EXPECT_EQ(bios.machine.drawing.videoType, expected.code);
    EXPECT_EQ(bios.machine.dataCells.ramCells[ram_cell::VIDEO_TYPE], float(expected.code));
    EXPECT_TRUE(bios.pc.video.textModeShown()) << expected.name;
    EXPECT_EQ(bios.pc.video.textColumns(), 80);
    EXPECT_EQ(bios.pc.video.textRows(), 25);
  }
}

TEST(QueryVideoMemory, AtStartUpTheTextScreenStaysAndTheBiosReports256Kb) {
  BiosMachine bios;
  bios.pc.video.locate(3, 5);
  bios.pc.video.write("kept");
  const VideoMemoryQuery query = queryVideoMemory(bios.machine);
  EXPECT_EQ(query.rows, 25);
  EXPECT_EQ(query.columns, 80);
  EXPECT_EQ(query.biosMode, 0x03);
  EXPECT_EQ(query.videoKb, 256);
  // Columns count from 1 and string positions from 0, so text written at column 5 starts at
  // position 4.
  EXPECT_EQ(bios.pc.video.rowText(3).substr(4, 4), "kept");
  EXPECT_EQ(bios.pc.video.cursorRow(), 3);
}

TEST(QueryVideoMemory, APixelModeIsSelectedAgainWithItsOwnGrid) {
  BiosMachine bios;
  ASSERT_TRUE(bios.pc.setStandardMode(12));
  bios.pc.video.plot(5, 5, 9);
  const VideoMemoryQuery query = queryVideoMemory(bios.machine);
  EXPECT_EQ(query.rows, 30);
  EXPECT_EQ(query.columns, 80);
  // The same mode has two numbers: 12 in the machine's own numbering and hexadecimal 12, that is
  // 18, in the BIOS. Its 480 lines in characters 16 high give the 30 rows above.
  EXPECT_EQ(query.biosMode, 0x12);
  EXPECT_EQ(bios.pc.video.mode(), 12);
  EXPECT_EQ(bios.pc.video.readPixel(5, 5), 0);  // a mode set clears the picture
}

TEST(QueryMemory, OnlyAnAdapterNamedVgaHasItsVideoMemoryMeasured) {
  BiosMachine vga;
  const MemorySizes sizes = queryMemory(vga.machine, "VGA");
  EXPECT_EQ(sizes.conventionalKb, 640);
  EXPECT_EQ(sizes.extendedKb, 15360);
  EXPECT_EQ(sizes.videoKb, 256);
  for (const std::string_view name : {"VGA/MCGA", "EGA", "UNKNOWN, UNABLE TO DETECT VIDEOHARDWARE!"}) {
    // A new machine for each name keeps the buffer at zero unless this query writes it. The name
    // VGA/MCGA shows that the whole name is compared, not its start.
    BiosMachine other;
    EXPECT_EQ(queryMemory(other.machine, name).videoKb, 0) << name;
    // The video BIOS was not asked: its table never reached the buffer.
    EXPECT_EQ(other.pc.memory.read(Memory::linear({INTERPRETER_DATA_SEGMENT, 0x31})), 0);
  }
}

TEST(MachineType, TheModelByteOfThisPcIsAnAtAndEveryByteHasItsText) {
  BiosMachine bios;
  EXPECT_EQ(readModelByte(bios.pc), 0xFC);
  // The BIOS keeps this byte at F000:FFFE, which is linear 0xF0000 + 0xFFFE = 0xFFFFE.
  EXPECT_EQ(bios.pc.memory.read(0xFFFFE), 0xFC);
  const std::pair<std::uint8_t, std::string_view> TYPES[] = {
      {0x9A, "COMPAQ Plus"},
      {0xFF, "IBM PC"},
      {0xFE, "PC XT, Portable PC"},
      {0xFD, "PCjr"},
      {0xFC, "Personal Computer AT, PS/2 Models 50 and 60"},
      {0xFB, "PC XT (after 1/10/86)"},
      {0xFA, "PS/2 Model 30"},
      {0xF9, "Convertible PC"},
      {0xF8, "PS/2 Model 80"},
      {0xF7, "Type unknown"},
      {0x00, "Type unknown"},
  };
  // The byte is widened to int for the message, since a uint8_t would be printed as a character.
  for (const auto& [modelByte, text] : TYPES) EXPECT_EQ(machineTypeOf(modelByte), text) << int(modelByte);
}

}  // namespace
}  // namespace kemt::testing

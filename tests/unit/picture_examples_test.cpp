// The picture programs of examples/, run headless on copies of the shipped
// pictures: the viewer lists the pictures and shows the one whose key is
// pressed; the snapshot program saves part of its window and draws it back.
#include "tests/support/program_run.h"

#include "gfx/primitives.h"

namespace kemt::testing {
namespace {

namespace fs = std::filesystem;

constexpr int PICTURE_WIDTH = 160;
constexpr int PICTURE_HEIGHT = 120;
constexpr std::size_t HEADER_BYTES = 1078;

class PictureExamples : public ProgramRun {
 protected:
  PictureExamples() {
    const fs::path examples = fs::path(KEMT_SOURCE_DIR) / "examples";
    for (const char* name : {"VIEWER.OS", "SNAPSHOT.OS", "FRACTAL.BMP", "SUNSET.BMP", "TILES.BMP", "WHEEL.BMP",
                             "fontstd.fnt"}) {
      fs::copy_file(examples / name, directory_ / name, fs::copy_options::overwrite_existing);
    }
  }
  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  // The palette index of a picture file's pixel, counted from its top-left corner.
  int picturePixel(const std::string& file, int x, int y) {
    const std::string bytes = readFile(file);
    return static_cast<unsigned char>(bytes[HEADER_BYTES + std::size_t(PICTURE_HEIGHT - 1 - y) * PICTURE_WIDTH + std::size_t(x)]);
  }
};

TEST_F(PictureExamples, TheViewerShowsThePictureOfTheKeyPressed) {
  // Pictures in name order: 1 FRACTAL, 2 SUNSET, 3 TILES, 4 WHEEL; 7 names none and changes nothing.
  const SessionResult result = run("", "VIEWER.OS", "0 key SPACE\n5 key 2\n6 key 7\n7 key q\n", 60);
  EXPECT_EQ(result.reason, EndReason::NoProgram) << errorText();
  // The window's origin is (200, 40) and the picture's top-left corner lies at (184, 44) in it.
  for (const auto& [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}, {80, 60}, {104, 70}, {30, 100}}) {
    EXPECT_EQ(pixel(384 + x, 84 + y), picturePixel("SUNSET.BMP", x, y)) << x << "," << y;
  }
  EXPECT_EQ(pixel(383, 83), 8);  // the frame round the picture
}

TEST_F(PictureExamples, AClickOnANameShowsItsPicture) {
  // The third name's row spans window y 80 to 96; the window's origin is (200, 40).
  const SessionResult result =
      run("", "VIEWER.OS", "0 key SPACE\n5 mouse 250 128 left\n5.2 mouse 250 128\n6 key q\n", 60);
  EXPECT_EQ(result.reason, EndReason::NoProgram) << errorText();
  for (const auto& [x, y] : {std::pair{0, 0}, {159, 119}, {45, 17}, {100, 80}}) {
    EXPECT_EQ(pixel(384 + x, 84 + y), picturePixel("TILES.BMP", x, y)) << x << "," << y;
  }
}

TEST_F(PictureExamples, TheSnapshotIsSavedAndDrawnBack) {
  const SessionResult result = run("", "SNAPSHOT.OS", "0 key SPACE\n5 key q\n", 60);
  EXPECT_EQ(result.reason, EndReason::NoProgram) << errorText();
  const std::string saved = readFile("SNAPSHOT.BMP");
  ASSERT_EQ(saved.size(), HEADER_BYTES + PICTURE_WIDTH * PICTURE_HEIGHT);
  EXPECT_EQ(saved.substr(0, HEADER_BYTES), readFile("WHEEL.BMP").substr(0, HEADER_BYTES));
  // Window (12, 36) is saved; the copy is drawn at window (188, 36); the window's origin is (20, 290).
  int differentFromBackground = 0;
  for (int y = 0; y < PICTURE_HEIGHT; y += 7) {
    for (int x = 0; x < PICTURE_WIDTH; x += 3) {
      const int drawn = pixel(32 + x, 326 + y);
      EXPECT_EQ(pixel(208 + x, 326 + y), drawn) << x << "," << y;
      EXPECT_EQ(picturePixel("SNAPSHOT.BMP", x, y), drawn) << x << "," << y;
      if (drawn != 16) ++differentFromBackground;
    }
  }
  EXPECT_GT(differentFromBackground, 100);  // there was something to save
}

// Started by a first program as a desktop starts them, side by side in one
// screen: the viewer lists the snapshot as well once it is saved.
TEST_F(PictureExamples, BothRunSideBySide) {
  const std::string desktop = programOf({"INITSCREEN", "15", "KEXEXEC", "VIEWER.OS", "KEXEXEC", "SNAPSHOT.OS",
                                         "LOOP", "GOTO", "loop", "REPAIR", "GOTO", "loop"});
  // Names in order: FRACTAL, SNAPSHOT, SUNSET, TILES, WHEEL; the second row spans window y 62 to 78.
  const SessionResult result = run(desktop, "OS.OS", "0 key SPACE\n5 mouse 250 110 left\n5.2 mouse 250 110\n", 8);
  EXPECT_EQ(result.reason, EndReason::Until) << errorText();
  for (const auto& [x, y] : {std::pair{0, 0}, {159, 119}, {45, 17}, {100, 80}}) {
    EXPECT_EQ(pixel(384 + x, 84 + y), picturePixel("SNAPSHOT.BMP", x, y)) << x << "," << y;
    EXPECT_EQ(pixel(208 + x, 326 + y), picturePixel("SNAPSHOT.BMP", x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace kemt::testing

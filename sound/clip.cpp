#include "sound/clip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/machine.h"

namespace kemt {
namespace {

constexpr std::int64_t FRAME_TRAILER_BYTES = 8;
constexpr std::size_t SKIP_CHUNK_BYTES = 4096;

// The pixels of the screen on the path in use; none on the text screen.
struct ScreenSize {
  int width = 0, height = 0;
};

ScreenSize screenSize(const Machine& machine) {
  const DrawingState& display = machine.drawing;
  if (display.fastVideo) return {display.screenWidth, display.screenHeight};
  const VideoAdapter& video = machine.pc.video;
  if (video.textModeShown()) return {};
  return {video.widthPixels(), video.heightPixels()};
}

// Reads and drops count bytes of the clip file, a chunk at a time; false when it ends first.
bool skipBytes(DosFiles& files, std::int64_t count) {
  std::array<std::uint8_t, SKIP_CHUNK_BYTES> chunk;
  while (count > 0) {
    const std::size_t wanted = std::size_t(std::min<std::int64_t>(count, std::int64_t(chunk.size())));
    const std::size_t got = files.readBytes(file_number::CLIP, std::span(chunk.data(), wanted));
    if (got < wanted) return false;
    count -= std::int64_t(got);
  }
  return true;
}

// Reads the next frame a row at a time, the bottom row first, and paints the
// part of each row that lies on the screen. False when the file ends within
// the frame; the rows read before stay painted.
bool paintFrame(Machine& machine, const ClipState& clip, int width, int height) {
  if (width == 0 || height == 0) return true;
  const ScreenSize screen = screenSize(machine);
  // The frame's columns that land on the screen, the same in every row.
  const int firstColumn = std::clamp(-clip.originX, 0, width);
  const int endColumn = std::clamp(screen.width - clip.originX, firstColumn, width);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
  PointerHidden pointer(machine);
  for (int fromBottom = 0; fromBottom < height; ++fromBottom) {
    const std::size_t got = machine.pc.files.readBytes(file_number::CLIP, row);
    const int y = clip.originY + height - 1 - fromBottom;
    if (y >= 0 && y < screen.height) {
      const int lastColumn = std::min(endColumn, int(got));
      for (int column = firstColumn; column < lastColumn; ++column) {
        setPixel(machine, clip.originX + column, y, row[std::size_t(column)]);
      }
    }
    if (got < row.size()) return false;
  }
  return true;
}

}  // namespace

void followWindow(ClipState& clip, const Slot& window) {
  clip.originX = window.winX1 + clip.offsetX;
  clip.originY = window.winY1 + clip.offsetY;
}

void clipStep(Machine& machine) {
  ClipState& clip = machine.sound.clip;
  const Slot& window = machine.slots[std::size_t(clip.slot)];
  if (!window.running) {
    stopClip(machine);  // nothing may paint where a closed window was
    return;
  }
  followWindow(clip, window);
  if (++clip.callsSinceFrame < std::max<int>(clip.stepsPerFrame, 1)) return;
  clip.callsSinceFrame = 0;

  // Negative sizes give frames without pixels; each still has its trailer.
  const int width = std::max(clip.width1 + 1, 0), height = std::max(clip.height1 + 1, 0);
  const std::int64_t frameBytes = std::int64_t(width) * height + FRAME_TRAILER_BYTES;
  const std::int64_t framesSkipped = std::max(clip.skip1 + 1, 0);
  DosFiles& files = machine.pc.files;
  if (!paintFrame(machine, clip, width, height)) {
    stopClip(machine);
    return;
  }
  ++clip.framesPainted;
  if (!skipBytes(files, FRAME_TRAILER_BYTES) || !skipBytes(files, framesSkipped * frameBytes) ||
      files.atEnd(file_number::CLIP)) {
    stopClip(machine);
  }
}

void stopClip(Machine& machine) {
  machine.pc.files.close(file_number::CLIP);
  machine.sound.clip.active = false;
}

}  // namespace kemt

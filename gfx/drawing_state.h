#pragma once
// The display state the drawing commands share: which mode the programs
// selected, which path pixels take, the direct path's geometry and bank, and
// the two colours.
#include <cstdint>

namespace kemt {

struct DrawingState {
  std::int16_t screenMode = 0;     // the mode last given to INITSCREEN
  bool fastVideo = false;          // false: through the graphics library; true: direct writes with bank switching
  std::int16_t screenWidth = 0;    // of the direct mode last set
  std::int16_t screenHeight = 0;
  std::int32_t bytesPerLine = 0;
  std::int16_t currentBank = 0;    // the 64 KB bank the video window shows, as this system last set it
  std::int16_t bankStepFactor = 0; // window position units per 64 KB bank
  std::int16_t currentColour = 0;  // the colour of SETCOL, shared by all programs
  std::int16_t pixelColour = 0;    // the result of the last pixel read
  std::int16_t videoType = 0;      // the adapter found at start-up
};

}  // namespace kemt

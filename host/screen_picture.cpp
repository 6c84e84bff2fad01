/*
 * Copies the frame an adapter shows into an indexed picture, with its size and pixel indexes
 * unchanged and its palette levels widened to eight bits.
 */
#include "host/screen_picture.h"

namespace kemt {

IndexedPicture shownPicture(const VideoAdapter& video) {
  const ShownFrame frame = video.shownFrame();
  IndexedPicture picture;
  picture.width = frame.widthPixels;
  picture.height = frame.heightPixels;
  picture.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    // A level of 32 becomes 128 | 2 = 130.
    const PaletteColour& colour = (*frame.palette)[i];
    picture.palette[i] = {eightBitLevel(colour.red), eightBitLevel(colour.green),
                          eightBitLevel(colour.blue)};
  }
  return picture;
}

}  // namespace kemt

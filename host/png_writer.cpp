/*
 * Writes a picture to disk through libpng, one row at a time, with a bool for success and the
 * reason for a failure in error. The picture's size is checked before the file is opened, so a bad
 * picture leaves an existing file as it was.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace kemt {

bool writeIndexedPng(const std::string& path, const IndexedPicture& picture, std::string& error) {
  // The exact size matters because the row loop computes pointers into pixels from width and
  // height alone.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
    error = "the picture is empty";
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failed creations, as png_destroy_write_struct accepts a null png.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  // libpng reports its errors by jumping back here; nothing with a destructor
  // is created between this point and the end of the writing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = {picture.palette[std::size_t(i)][0], picture.palette[std::size_t(i)][1],
                  picture.palette[std::size_t(i)][2]};
  }
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int row = 0; row < picture.height; ++row) {
    png_write_row(png, picture.pixels.data() + std::size_t(row) * std::size_t(picture.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes reach the file only as it closes.
  if (std::fclose(file.release()) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace kemt

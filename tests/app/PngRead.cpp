/*
 * Decodes a PNG file into packed RGB bytes through libpng's simplified interface and answers
 * questions about single pixels and about how many are lit.
 */
#include "PngRead.h"

#include <png.h>

#include <stdexcept>

namespace orbenza::testing {

std::uint32_t RgbPicture::At(int x, int y) const {
  // Rows follow one another without padding: with Width 4 the pixel (1, 2) starts at (2 * 4 + 1) *
  // 3 = 27. An index past the last byte throws from at().
  const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 3;
  return (std::uint32_t{Bytes.at(i)} << 16) | (std::uint32_t{Bytes.at(i + 1)} << 8) | Bytes.at(i + 2);
}

int RgbPicture::Lit() const {
  int lit = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) lit += At(x, y) != 0 ? 1 : 0;
  return lit;
}

RgbPicture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("not a PNG: " + path + " (" + image.message + ")");
  // The format must be set before PNG_IMAGE_SIZE is used, since the size depends on the bytes per
  // pixel.
  image.format = PNG_FORMAT_RGB;
  RgbPicture picture;
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  picture.Bytes.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.Bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("unreadable PNG: " + path);
  }
  return picture;
}

}  // namespace orbenza::testing

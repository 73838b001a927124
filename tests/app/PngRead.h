#pragma once
// Reads a PNG file back into RGB pixels, for the checks of written pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace orbenza::testing {

struct RgbPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Bytes;  // rows top to bottom, R, G, B per pixel

  // The pixel at (x, y) as 0xRRGGBB.
  std::uint32_t At(int x, int y) const;
  // Pixels that are not black.
  int Lit() const;
};

// Throws std::runtime_error when the file is no readable PNG.
RgbPicture ReadPng(const std::string& path);

}  // namespace orbenza::testing

/*
 * Encodes a picture to PNG in memory with libpng's simplified API and then hands the finished
 * bytes to ReplaceFile. An encoding failure is thrown before the target file is touched.
 */
#include "PngFile.h"

#include <png.h>

#include <string>
#include <vector>

#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::cli {

void WritePng(const std::string& path, const RasterSurface& picture) {
  const std::vector<std::uint8_t> pixels = picture.RgbBytes();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second encodes into the buffer.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> encoded;
  // The row stride of 0 tells libpng that rows are packed without padding, so `pixels` must hold 3
  // * width * height bytes.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0;
  if (ok) {
    encoded.resize(size);
    ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr) != 0;
  }
  if (!ok) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw IoError("PNG encoding failed (" + reason + "): " + path);
  }
  // Uses the size reported by the second call.
  file_io::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size));
}

}  // namespace orbenza::cli

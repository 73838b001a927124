/*
 * Checks picture names by their extension and encodes a RasterSurface to PNG in memory with
 * libpng's simplified API. The two name checks need no picture, so a command can call them before
 * it draws. WritePng touches the target file after the encoding has succeeded, so an encoding
 * error leaves an existing file alone.
 */
#include "PngFile.h"

#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "Options.h"
#include "state/Errors.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// The extension of the last component of `path` in lower case, without the
// dot; empty when it has none.
std::string Extension(const std::string& path) {
  // Cutting at the last slash first keeps a dot in a folder name out of it: "a.jpg/frames" has no
  // extension.
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A name that merely starts with a dot, such as ".png", has no extension, while "a.b.PNG" gives
  // "png".
  if (dot == std::string::npos || dot == 0) return std::string();
  std::string extension = name.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

}  // namespace

void RequirePngFileName(const std::string& path, const std::string& option) {
  if (Extension(path) != "png")
    throw UsageError(option + " must name a .png file (pictures are written as PNG only), not '" +
                     path + "'");
}

void RequireFramesFolderName(const std::string& path, const std::string& option) {
  // A list of refused endings rather than of allowed ones, since a folder may have a dot in its
  // name: "run.2" passes, "run.gif" does not.
  static const std::set<std::string> kOtherFormats{"jpg", "jpeg", "gif",  "bmp", "tif", "tiff",
                                                   "webp", "ppm", "pgm", "svg", "mp4", "avi",
                                                   "mkv", "mov", "webm"};
  const std::string extension = Extension(path);
  if (kOtherFormats.count(extension) != 0)
    throw UsageError(option + " names a folder of PNG frames (frame-000000.png, ...), not a ." +
                     extension + " file: '" + path + "'");
}

void WritePng(const std::string& path, const RasterSurface& picture) {
  const std::vector<std::uint8_t> pixels = picture.RgbBytes();
  png_image image{};
  // libpng checks this field against its own version and fails the write if it does not match.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second encodes into the buffer.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> encoded;
  // With a null buffer libpng stores the number of bytes needed in size. The row stride of 0
  // stands for rows packed without padding, the layout pixels must have.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0;
  if (ok) {
    encoded.resize(size);
    // size goes in as the capacity of the buffer and comes out as the bytes written, which is why
    // the file below is cut to size and not to encoded.size().
    ok = png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr) != 0;
  }
  if (!ok) {
    // The text is copied out of image before libpng's resources for it are released.
    const std::string reason = image.message;
    png_image_free(&image);
    throw IoError("PNG encoding failed (" + reason + "): " + path);
  }
  file_io::ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(encoded.data()), size));
}

}  // namespace orbenza::cli

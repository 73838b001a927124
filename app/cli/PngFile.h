#pragma once
// PNG files of the batch program's pictures, written with libpng.

#include <string>

#include "views/RasterSurface.h"

namespace orbenza::cli {

// Writes `picture` as an 8-bit RGB PNG that replaces the file at `path`
// (file_io::ReplaceFile). Throws IoError naming `path`.
void WritePng(const std::string& path, const RasterSurface& picture);

}  // namespace orbenza::cli

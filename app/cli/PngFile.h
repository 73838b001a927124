#pragma once
// PNG files of the batch program's pictures, written with libpng.

#include <string>

#include "views/RasterSurface.h"

namespace orbenza::cli {

// Writes `picture` as an 8-bit RGB PNG that replaces the file at `path`
// (file_io::ReplaceFile). Throws IoError naming `path`.
void WritePng(const std::string& path, const RasterSurface& picture);

// The pictures are PNG only. A file name must end in ".png" (in any case);
// otherwise a UsageError names `option` ("-o") and the name.
void RequirePngFileName(const std::string& path, const std::string& option);
// A folder of frames takes PNG files: a folder name that ends like a picture or
// movie of another format (".jpg", ".gif", ".mp4", ...) is a UsageError
// naming `option` ("--frames").
void RequireFramesFolderName(const std::string& path, const std::string& option);

}  // namespace orbenza::cli

#pragma once
// The file of a text output across a checkpoint: at each checkpoint the
// output records the temporary file it is writing and the bytes written so
// far (KEY.file, KEY.length); a run continued from there starts its own
// replacement file with those bytes, read from that temporary file, or from
// the target when the interrupted run had already put it in place.

#include <cstdint>
#include <string>

#include "ResumeFile.h"
#include "state/FileIo.h"

namespace orbenza::cli {

// `path` made absolute and normal; as it is when that fails or it is empty.
std::string AbsolutePath(const std::string& path);

void RecordFile(ResumeRecord& resume, const std::string& key,
                const file_io::ReplacementFile& file, std::uint64_t length);

// The first KEY.length bytes of what the interrupted run wrote to `target`.
// Throws IoError when neither file holds them.
std::string ResumedText(const ResumeRecord& resume, const std::string& key,
                        const std::string& target);

}  // namespace orbenza::cli

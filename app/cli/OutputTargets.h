#pragma once
// Checks of the files a command is asked to write, made before it reads or
// computes anything: two outputs naming one file, or an output naming the
// file the command reads, is a usage error (exit code 1).

#include <string>
#include <vector>

#include "Options.h"

namespace orbenza::cli {

// An option that names a file the command writes.
struct OutputOption {
  std::string Long;            // without "--": "output", "trajectory"
  bool Configuration = false;  // holds a whole configuration, written at once
};

// Whether `a` and `b` name the same file: the same file after links when both
// exist, the same path after "." "..", links and the working folder otherwise.
bool SameFile(const std::string& a, const std::string& b);

// Throws UsageError when two of the `options` given in `args` name the same
// file, or when one names `input` (unless it is a configuration written at
// once, which may replace the input: "run x.orbz -o x.orbz" goes on in place).
// Devices and FIFOs (/dev/null) may take several outputs.
void CheckOutputTargets(const ParsedArgs& args, const std::vector<OutputOption>& options,
                        const std::string& input);

// Throws IoError naming the file (exit code 2) for the first of the `options`
// given in `args` whose file could not be written: a folder that is missing
// or may not be written, a file that may not be written (file_io::CheckReplaceable).
void CheckOutputsWritable(const ParsedArgs& args, const std::vector<OutputOption>& options);

}  // namespace orbenza::cli

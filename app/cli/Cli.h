#pragma once
// Entry of orbenza-cli: picks the subcommand, runs it and turns its errors into
// messages on standard error and exit codes (0 done, 1 usage, 2 file,
// 3 floating-point fault).

namespace orbenza::cli {

int Main(int argc, char** argv);

}  // namespace orbenza::cli

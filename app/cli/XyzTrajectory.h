#pragma once
// --trajectory FILE.xyz: the trajectory in extended XYZ, which other programs
// read. Per recorded step: the count of present slots; a comment line
//   Properties=type:S:1:pos:R:3:velo:R:3:id:I:1 Time=T step=N formula=F mode=M
// (T the step count times Dt, F E|PE|PES, M gravon|taon); then one line per
// present slot: its colour class (G1, G2, G3 for the three gravon ranges, T1
// odd and T2 even taons), x y z, ux uy uz, and the slot number. Numbers carry
// 21 significant digits. The first column is `type`, not `species`: readers
// take `species` for a chemical element.

#include <memory>
#include <string>

#include "RunOutput.h"

namespace orbenza::cli {

std::unique_ptr<RunOutput> MakeXyzTrajectory(const std::string& target, std::int64_t every);

}  // namespace orbenza::cli

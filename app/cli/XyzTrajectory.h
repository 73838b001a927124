#pragma once
// --trajectory FILE.xyz: the trajectory in extended XYZ, which other programs
// read. Per recorded step: the count of present slots; a comment line
//   Properties=type:S:1:pos:R:3:momenta:R:3:id:I:1 Time=T step=N orbenza=V KEYS
// (T the step count times Dt, V the version, KEYS those of the first line of
// a CSV file: formula=F mode=M omit=... cool=... dt=... steps=... source=...
// sha256=..., exchange/OutputHeader.h); then one line per present slot: its
// colour class (G1, G2, G3 for the three gravon ranges, T1 odd and T2 even
// taons), x y z, ux uy uz, and the slot number. Numbers carry 21 significant
// digits. The first column is `type`, not `species`: readers take `species`
// for a chemical element. The velocities are named `momenta`, which readers
// take for mass times velocity: every mass is 1, and a reader that gives the
// particles no mass of their own (ASE: mass 1 without an element) returns them
// as the velocities.

#include <memory>
#include <string>

#include "RunOutput.h"

namespace orbenza::cli {

std::unique_ptr<RunOutput> MakeXyzTrajectory(const std::string& target, std::int64_t every);

}  // namespace orbenza::cli

#pragma once
// --trajectory FILE.csv [--every K]: the trajectory table of a run.

#include "RunOutput.h"

namespace orbenza::cli {

const RunOutputKind& TrajectoryOutputKind();

}  // namespace orbenza::cli

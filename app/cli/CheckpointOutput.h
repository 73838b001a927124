#pragma once
// --checkpoint FILE.orbz --checkpoint-every K: the configuration every K steps
// and at the end of the run, so that a run killed outright loses at most K steps.

#include "RunOutput.h"

namespace orbenza::cli {

const RunOutputKind& CheckpointOutputKind();

}  // namespace orbenza::cli

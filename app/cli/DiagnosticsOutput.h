#pragma once
// --diagnostics FILE.csv [--every K]: energies, momenta and the smallest
// distance of a run at step 0 and every K steps.

#include "RunOutput.h"

namespace orbenza::cli {

const RunOutputKind& DiagnosticsOutputKind();

}  // namespace orbenza::cli

#pragma once
// --summary FILE.json: the run's summary (exchange/RunSummary.h) as one JSON object,
// written when the run ends, also after a fault or a signal.

#include "RunOutput.h"

namespace orbenza::cli {

const RunOutputKind& SummaryOutputKind();

}  // namespace orbenza::cli

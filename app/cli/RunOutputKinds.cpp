// The kinds of output of `orbenza-cli run`, one line each, in the order of
// their help text and of their calls during the run.

#include "CheckpointOutput.h"
#include "DiagnosticsOutput.h"
#include "FramesOutput.h"
#include "RunOutput.h"
#include "SummaryOutput.h"
#include "TrajectoryOutput.h"

namespace orbenza::cli {

const std::vector<RunOutputKind>& RunOutputKinds() {
  static const std::vector<RunOutputKind> kinds{
      TrajectoryOutputKind(),
      FramesOutputKind(),
      CheckpointOutputKind(),
      DiagnosticsOutputKind(),
      SummaryOutputKind(),
  };
  return kinds;
}

}  // namespace orbenza::cli

#pragma once
// --frames DIR [--every K] [picture options]: a run's pictures, as the window
// draws them, written as DIR/frame-000000.png, frame-000001.png, ... for step
// 0 and every K steps.

#include "RunOutput.h"

namespace orbenza::cli {

const RunOutputKind& FramesOutputKind();

}  // namespace orbenza::cli

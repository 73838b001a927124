#pragma once
// The picture options shared by `render` and `run --frames`: size, view angles,
// zoom, numbers and trails. The view starts as the window's does at start-up
// (Scale 120, no rotation, no pan) and the options change it.

#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "state/SimulationState.h"
#include "views/Trails.h"

namespace orbenza::cli {

// Default size: the window's drawing area at its first size.
inline constexpr int kDefaultPictureWidth = 595;
inline constexpr int kDefaultPictureHeight = 198;
inline constexpr int kMaxPictureSide = 8192;

struct RenderOptions {
  int Width = kDefaultPictureWidth;
  int Height = kDefaultPictureHeight;
  AngleSet Orientation;
  Extended Scale = 120;
  bool ShowNumbers = false;
  std::optional<TrailSettings> Trail;  // set by --trails
};

// size, teta, psi, phi, scale, numbers, trails, trail-every.
std::vector<OptionDef> RenderOptionDefs();
// The help lines of those options.
std::string RenderOptionHelp();
// Throws UsageError for a malformed value.
RenderOptions ParseRenderOptions(const ParsedArgs& args);

// The view of `state` as the window's start-up leaves it (no pan), with the
// options' angles, scale, numbers, and the centre of their size.
void ApplyRenderView(SimulationState& state, const RenderOptions& options);

}  // namespace orbenza::cli

/*
 * Turns the picture options of the command line into a RenderOptions value and that value into the
 * view of a state. RenderOptionDefs names the options for the parser. ParseRenderOptions then
 * reads those that were given, and absent ones keep the struct's defaults. ApplyRenderView is a
 * separate, later step, so a malformed value throws before a state is touched.
 */
#include "RenderOptions.h"

#include <cmath>
#include <limits>

#include "views/Projection.h"

namespace orbenza::cli {
namespace {

constexpr int kMaxTrailLength = 100000;

// "WxH" with both sides from 1 to kMaxPictureSide.
void ParseSize(const std::string& text, RenderOptions& options) {
  // The first 'x' splits the text: 800x600 gives "800" and "600". A second 'x' stays in the height
  // part.
  const auto x = text.find('x');
  const std::string what = "--size";
  if (x == std::string::npos) throw UsageError("--size must be WIDTHxHEIGHT, not '" + text + "'");
  options.Width = static_cast<int>(ParseCount(text.substr(0, x), 1, kMaxPictureSide, what));
  options.Height = static_cast<int>(ParseCount(text.substr(x + 1), 1, kMaxPictureSide, what));
}

Extended FiniteValue(const std::string& text, const std::string& what) {
  return ParseFiniteOption(text, what);
}

}  // namespace

std::vector<OptionDef> RenderOptionDefs() {
  return {{"size", 0, true},    {"teta", 0, true},    {"psi", 0, true},
          {"phi", 0, true},     {"scale", 0, true},   {"numbers", 0, false},
          {"trails", 0, true},  {"trail-every", 0, true}};
}

std::string RenderOptionHelp() {
  // The defaults are repeated here as plain text, so a change of the constants or of Scale must be
  // made here too.
  return "      --size WxH          picture size in pixels (default 595x198, the window's\n"
         "                          drawing area at its first size); the model origin is\n"
         "                          at (W/2, H/2), each rounded half to even\n"
         "      --teta A, --psi B, --phi C\n"
         "                          view angles in radians (default 0)\n"
         "      --scale S           zoom: a model length of 1 is S/2 pixels (default 120)\n"
         "      --numbers           slot numbers beside the dots, in a built-in pixel font\n"
         "      --trails N          trails of the last N samples of every slot\n"
         "      --trail-every K     steps between two trail samples (default 5)\n";
}

RenderOptions ParseRenderOptions(const ParsedArgs& args) {
  RenderOptions options;
  if (auto v = args.Value("size")) ParseSize(*v, options);
  if (auto v = args.Value("teta")) options.Orientation.Teta = FiniteValue(*v, "--teta");
  if (auto v = args.Value("psi")) options.Orientation.Psi = FiniteValue(*v, "--psi");
  if (auto v = args.Value("phi")) options.Orientation.Phi = FiniteValue(*v, "--phi");
  if (auto v = args.Value("scale")) options.Scale = FiniteValue(*v, "--scale");
  options.ShowNumbers = args.Has("numbers");
  if (auto v = args.Value("trails")) {
    TrailSettings trail;
    trail.Length = static_cast<int>(ParseCount(*v, 1, kMaxTrailLength, "--trails"));
    // Read only together with --trails; without --trail-every the default of TrailSettings stays.
    if (auto every = args.Value("trail-every"))
      trail.Every = static_cast<int>(
          ParseCount(*every, 1, std::numeric_limits<std::int32_t>::max(), "--trail-every"));
    // Set only once both numbers have parsed; an empty Trail means that --trails was not given.
    options.Trail = trail;
  } else if (args.Has("trail-every")) {
    throw UsageError("--trail-every needs --trails");
  }
  return options;
}

void ApplyRenderView(SimulationState& state, const RenderOptions& options) {
  ViewState& view = state.View;
  // The reset must come first: it drops pan and whatever else an earlier view held, and would wipe
  // the options if it came after them.
  view = ViewState{};
  view.Scale = options.Scale;
  view.Orientation = options.Orientation;
  view.ShowNumbers = options.ShowNumbers;
  // The size itself is not kept in the view, only the centre derived from it. options.Trail is not
  // applied here either and stays with the caller.
  SetCentre(view, options.Width, options.Height);
}

}  // namespace orbenza::cli

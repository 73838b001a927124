// render: the picture of a configuration as the window draws it, as a PNG file.

#include <iostream>
#include <string>

#include "Command.h"
#include "FormulaOptions.h"
#include "OutputTargets.h"
#include "PngFile.h"
#include "RenderOptions.h"
#include "exchange/OpenConfiguration.h"
#include "state/FileIo.h"
#include "views/Render.h"

namespace orbenza::cli {

namespace {

// Checks names and options first, then loads, draws and writes, so a mistyped command line fails
// before the configuration is read.
int ExecuteRender(const ParsedArgs& args) {
  const std::string& input = OnlyPositional(args, "CONFIG.orbz");
  const auto output = args.Value("output");
  if (!output) throw UsageError("missing -o OUT.png");
  // A device or a FIFO (/dev/stdout on a pipe) takes the PNG bytes whatever its name.
  if (!file_io::IsSpecialFile(*output)) RequirePngFileName(*output, "-o");
  // Configuration stays false for this option, so an output that names the input file is refused:
  // a picture must not replace the configuration it shows.
  CheckOutputTargets(args, {{"output"}}, input);
  const RenderOptions options = ParseRenderOptions(args);
  // The option is known to the shared parser, so it has to be turned away here, where there is a
  // single state and no path to draw.
  if (options.Trail) throw UsageError("--trails needs a run: use 'run --frames'");
  // The picture needs the mode alone: from -m, else from NAME..run, else gravon.
  exchange::GivenRunSettings given;
  if (auto v = args.Value("mode")) {
    ParseTaonMode(*v);
    // The text itself is handed on, in the slot of Mode; the value parsed on the line above is not
    // kept. The other slots stay as they were created.
    given[static_cast<std::size_t>(exchange::RunSetting::Mode)] = *v;
  }
  // An explicit -m makes the kept settings unnecessary, since the mode is the one setting the
  // picture uses; they are then ignored as with the option itself.
  const bool ignore = args.Has(kIgnoreRunSettings) || args.Has("mode");
  SimulationState state;
  const exchange::ChosenRunSettings chosen = exchange::LoadForRun(
      state, input, given,
      ignore ? exchange::KeptRunSettings::Ignore : exchange::KeptRunSettings::Use, "option");
  const bool taonMode = chosen.Settings.Formula.TaonMode;
  const auto mode = static_cast<std::size_t>(exchange::RunSetting::Mode);
  // Tells the user which mode was chosen and where it came from. It goes to standard error because
  // the PNG bytes may be going to /dev/stdout.
  std::cerr << "settings: mode="
            << exchange::WriteRunSetting(exchange::RunSetting::Mode, chosen.Settings) << " ("
            << chosen.Sources[mode] << ")" << std::endl;
  file_io::CheckReplaceable(*output);  // before the picture is drawn
  // Has to come before RenderPicture, which draws from this state. The change is made to the copy
  // in memory; the configuration file is not written.
  ApplyRenderView(state, options);
  WritePng(*output, RenderPicture(state, options.Width, options.Height, taonMode));
  return kExitSuccess;
}

// Extends the shared picture options with those of this command, and so keeps the table in step
// with the help text, which is joined from RenderOptionHelp in the same way.
std::vector<OptionDef> RenderOptionsWithOutput() {
  std::vector<OptionDef> defs = RenderOptionDefs();
  defs.push_back({"output", 'o', true});
  defs.push_back({"mode", 'm', true});
  defs.push_back({kIgnoreRunSettings, 0, false});
  return defs;
}

}  // namespace

// The help text is put together once, at the first call, and later calls return the same object.
const Command& RenderCommand() {
  static const Command command{
      "render",
      "orbenza-cli render CONFIG.orbz -o OUT.png [options]",
      "Draws the particle view of a configuration as the window draws it for a\n"
      "drawing area of the same size and view, and writes it as a PNG file.\n\n"
      "  -o, --output OUT.png    the picture (replaced atomically); PNG only, the name\n"
      "                          must end in .png\n"
      "  -m, --mode gravon|taon  colours of the dots (default: the mode kept in\n"
      "                          NAME..run beside the file, else gravon)\n"
      "      --ignore-run-settings\n"
      "                          gravon without -m, whatever NAME..run says\n" +
          RenderOptionHelp() +
          "\nA single picture has no history: --trails is for 'run --frames'.\n",
      RenderOptionsWithOutput(),
      ExecuteRender};
  return command;
}

}  // namespace orbenza::cli

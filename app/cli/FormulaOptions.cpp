/*
 * Reads the options that choose a run's formula and controls, leaving the meaning of their text to
 * the exchange namespace's setting reader. The option rows and the collected values both follow
 * its list of settings, indexed by the enum's value. Values are gathered as text, checked once,
 * then passed on with the configuration to load. The three single-setting functions at the end go
 * through the same Read helper, so they report a bad value in the same way.
 */
#include "FormulaOptions.h"

namespace orbenza::cli {
namespace {

constexpr const char* kNoCool = "no-cool";

// `setting` read from `text` into `settings`, a bad value as a UsageError.
void Read(exchange::RunSetting setting, const std::string& text, StepSettings& settings) {
  // Translated because RunSubcommand answers a UsageError with the usage text and exit code 1. The
  // label passed in makes the message name the option as typed, such as --omit.
  try {
    exchange::ReadRunSetting(setting, text, settings,
                             "--" + std::string(exchange::RunSettingName(setting)));
  } catch (const exchange::RunSettingError& error) {
    throw UsageError(error.what());
  }
}

}  // namespace

std::vector<OptionDef> RunSettingOptions() {
  // One option per setting, by the setting's name; Cool is a pair of switches.
  std::vector<OptionDef> options;
  for (exchange::RunSetting setting : exchange::AllRunSettings()) {
    const std::string name(exchange::RunSettingName(setting));
    if (setting == exchange::RunSetting::Cool) {
      // Neither switch takes a value; --no-cool is an extra name that the settings list does not
      // hold.
      options.push_back({name, 0, false});
      options.push_back({kNoCool, 0, false});
    } else {
      const char letter = setting == exchange::RunSetting::Formula ? 'f'
                          : setting == exchange::RunSetting::Mode  ? 'm'
                                                                   : 0;
      options.push_back({name, letter, true});
    }
  }
  return options;
}

exchange::GivenRunSettings GivenRunSettingsOf(const ParsedArgs& args) {
  using exchange::RunSetting;
  // An entry left empty means the option was absent, which lets LoadForRun choose that setting
  // from elsewhere.
  exchange::GivenRunSettings given;
  for (RunSetting setting : exchange::AllRunSettings()) {
    const std::string name(exchange::RunSettingName(setting));
    if (setting == RunSetting::Cool) continue;  // a switch, below
    if (auto v = args.Value(name)) given[static_cast<std::size_t>(setting)] = *v;
  }
  if (args.Has("cool") && args.Has(kNoCool))
    throw UsageError("--cool and --no-cool exclude each other");
  // The switches become the same text a written setting would have, so the check below treats Cool
  // like the others.
  if (args.Has("cool")) given[static_cast<std::size_t>(RunSetting::Cool)] = "on";
  if (args.Has(kNoCool)) given[static_cast<std::size_t>(RunSetting::Cool)] = "off";
  // Every value checked now, before any file is read.
  StepSettings scratch;
  // Only the exception matters here: scratch is dropped and the texts are returned unparsed.
  for (RunSetting setting : exchange::AllRunSettings())
    if (const auto& v = given[static_cast<std::size_t>(setting)]) Read(setting, *v, scratch);
  return given;
}

StepSettings LoadForRunWithOptions(SimulationState& state, const std::string& input,
                                   const ParsedArgs& args, std::ostream& notes) {
  // Comes first, so a bad option throws before `state` is touched.
  const exchange::GivenRunSettings given = GivenRunSettingsOf(args);
  const exchange::ChosenRunSettings chosen =
      exchange::LoadForRun(state, input, given,
                           args.Has(kIgnoreRunSettings) ? exchange::KeptRunSettings::Ignore
                                                        : exchange::KeptRunSettings::Use,
                           "option");
  // std::endl flushes, so the line is out before the caller starts its work.
  notes << exchange::SettingsLine(chosen) << std::endl;
  return chosen.Settings;
}

FormulaKind ParseFormula(const std::string& text) {
  StepSettings s;
  Read(exchange::RunSetting::Formula, text, s);
  return s.Formula.Formula;
}

bool ParseTaonMode(const std::string& text) {
  StepSettings s;
  Read(exchange::RunSetting::Mode, text, s);
  return s.Formula.TaonMode;
}

void ParseOmit(const std::string& text, FormulaSettings& settings) {
  StepSettings s;
  // Starts from the caller's settings, so fields that reading Omit leaves alone survive the copy
  // back. If Read throws, `settings` is unchanged.
  s.Formula = settings;
  Read(exchange::RunSetting::Omit, text, s);
  settings = s.Formula;
}

}  // namespace orbenza::cli

// The table of run settings: each one's name, values, spelling and file keys.

#include "exchange/RunSettingsText.h"

#include "dynamics/Interaction.h"

namespace orbenza::exchange {
namespace {

// Folds only the ASCII letters A to Z, so the result does not depend on the process's locale;
// other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// --- formula ---------------------------------------------------------------

constexpr FormulaKind kFormulas[] = {FormulaKind::E, FormulaKind::PE, FormulaKind::PES};

// Assigns only on a match, as the other readers of the table do: a refused text leaves `s` as it
// was.
bool ReadFormula(std::string_view text, StepSettings& s) {
  for (FormulaKind f : kFormulas) {
    if (SameText(text, FormulaName(f))) {
      s.Formula.Formula = f;
      return true;
    }
  }
  return false;
}
std::string WriteFormula(const StepSettings& s) { return FormulaName(s.Formula.Formula); }

// --- mode ------------------------------------------------------------------

bool ReadMode(std::string_view text, StepSettings& s) {
  // Takes both the text form's and the file's words, which is why the option table and the file
  // key can share this reader while their writers differ.
  if (SameText(text, "taon") || SameText(text, "Taoscope")) {
    s.Formula.TaonMode = true;
    return true;
  }
  if (SameText(text, "gravon") || SameText(text, "Gravoscope")) {
    s.Formula.TaonMode = false;
    return true;
  }
  return false;
}
std::string WriteMode(const StepSettings& s) { return s.Formula.TaonMode ? "taon" : "gravon"; }
std::string WriteModeInFile(const StepSettings& s) {
  return s.Formula.TaonMode ? "Taoscope" : "Gravoscope";
}

// --- omit: the PES groups ----------------------------------------------------

struct Group {
  // A group's name paired with a pointer to its switch in FormulaSettings, so reading, listing and
  // copying can loop over kGroups instead of naming the three switches.
  std::string_view Name;
  bool FormulaSettings::*Omit;
};
constexpr Group kGroups[] = {{"1+6", &FormulaSettings::Omit16},
                             {"2", &FormulaSettings::Omit2},
                             {"3-5", &FormulaSettings::Omit35}};

// Works on a copy and stores it only at the end, so a list with a bad name changes nothing. The
// text replaces the whole selection: all three switches are cleared first, and an empty text
// therefore puts every group back in use. For "2, 1+6" the loop sets Omit2, strips the blank, sets
// Omit16 and leaves Omit35 false. Order is free and a repeated name does no harm.
bool ReadOmit(std::string_view text, StepSettings& s) {
  FormulaSettings f = s.Formula;
  for (const Group& g : kGroups) f.*g.Omit = false;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    bool known = false;
    for (const Group& g : kGroups) {
      // Compared exactly, since the group names hold no letters whose case could vary. An empty
      // name, as in "2,,3-5", matches no group and is refused.
      if (name == g.Name) {
        f.*g.Omit = true;
        known = true;
      }
    }
    if (!known) return false;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return false;  // "2,": a group is missing
  }
  s.Formula = f;
  return true;
}
// One loop serves both views: with only Omit2 set, `omitted` true gives "2" and false gives
// "1+6,3-5". The order is that of kGroups, whatever order the input had.
std::string GroupList(const StepSettings& s, bool omitted) {
  std::string text;
  for (const Group& g : kGroups) {
    if ((s.Formula.*g.Omit) != omitted) continue;
    if (!text.empty()) text += ',';
    text += g.Name;
  }
  return text;
}
std::string WriteOmit(const StepSettings& s) { return GroupList(s, true); }
std::string ShowGroups(const StepSettings& s) {
  const std::string on = GroupList(s, false);
  if (on.empty()) return "none";
  // The literal must equal the names of kGroups joined in their order; after a change to that
  // table, "all" would no longer be recognised without changing it here too.
  return on == "1+6,2,3-5" ? "all" : on;
}

// --- on/off switches -----------------------------------------------------------

std::optional<bool> ReadSwitch(std::string_view text) {
  if (SameText(text, "on") || SameText(text, "true")) return true;
  if (SameText(text, "off") || SameText(text, "false")) return false;
  return std::nullopt;
}
// Narrower than ReadSwitch on purpose of the file form: its flags take "true" and "false", and
// "on" or "off" there makes the file malformed.
std::optional<bool> ReadTrueFalse(std::string_view text) {
  if (SameText(text, "true")) return true;
  if (SameText(text, "false")) return false;
  return std::nullopt;
}
bool ReadCool(std::string_view text, StepSettings& s) {
  const std::optional<bool> on = ReadSwitch(text);
  if (on) s.Cool = *on;
  return on.has_value();
}
std::string WriteCool(const StepSettings& s) { return s.Cool ? "on" : "off"; }

// The switch is a template argument, so each instance is an ordinary function whose address fits
// the plain function pointers of RunSettingsFileKey.
template <bool FormulaSettings::*Flag>
bool ReadFileFlag(std::string_view text, StepSettings& s) {
  const std::optional<bool> on = ReadTrueFalse(text);
  if (on) s.Formula.*Flag = *on;
  return on.has_value();
}
template <bool FormulaSettings::*Flag>
std::string WriteFileFlag(const StepSettings& s) {
  return s.Formula.*Flag ? "true" : "false";
}
bool ReadFileCool(std::string_view text, StepSettings& s) {
  const std::optional<bool> on = ReadTrueFalse(text);
  if (on) s.Cool = *on;
  return on.has_value();
}
std::string WriteFileCool(const StepSettings& s) { return s.Cool ? "true" : "false"; }

// --- integrator ----------------------------------------------------------------

constexpr Integrator kIntegrators[] = {Integrator::Euler, Integrator::Leapfrog,
                                       Integrator::Yoshida4};

bool ReadIntegrator(std::string_view text, StepSettings& s) {
  for (Integrator scheme : kIntegrators) {
    if (SameText(text, IntegratorName(scheme))) {
      s.Scheme = scheme;
      return true;
    }
  }
  return false;
}
std::string WriteIntegrator(const StepSettings& s) { return IntegratorName(s.Scheme); }
// The empty text tells FormatRunSettings to leave the line out.
std::string WriteIntegratorInFile(const StepSettings& s) {
  return s.Scheme == Integrator::Euler ? std::string() : WriteIntegrator(s);
}

// --- the table -------------------------------------------------------------------

constexpr RunSettingsFileKey kFormulaKeys[] = {
    {"Formula", "E, PE or PES", ReadFormula, WriteFormula}};
constexpr RunSettingsFileKey kModeKeys[] = {
    {"Mode", "Taoscope or Gravoscope", ReadMode, WriteModeInFile}};
constexpr RunSettingsFileKey kOmitKeys[] = {
    {"Omit16", "true or false", ReadFileFlag<&FormulaSettings::Omit16>,
     WriteFileFlag<&FormulaSettings::Omit16>},
    {"Omit2", "true or false", ReadFileFlag<&FormulaSettings::Omit2>,
     WriteFileFlag<&FormulaSettings::Omit2>},
    {"Omit35", "true or false", ReadFileFlag<&FormulaSettings::Omit35>,
     WriteFileFlag<&FormulaSettings::Omit35>}};
constexpr RunSettingsFileKey kCoolKeys[] = {{"Cool", "true or false", ReadFileCool, WriteFileCool}};
// The final `true` is Optional: Reader::Missing() passes over this key, while the others keep the
// default false and are required.
constexpr RunSettingsFileKey kIntegratorKeys[] = {
    {"Integrator", "euler, leapfrog or yoshida4", ReadIntegrator, WriteIntegratorInFile, true}};

// Everything the callers need to know about one setting. Read and Write handle the text form, Show
// the wording of the settings line, and FileKeys the settings file. These can differ: omit is one
// comma list as text, is shown as the groups still in use, and is three separate flags in the
// file.
struct Row {
  std::string_view Name;
  std::string_view Choices;  // for the error
  bool (*Read)(std::string_view text, StepSettings& settings);
  std::string (*Write)(const StepSettings& settings);
  void (*Copy)(const StepSettings& from, StepSettings& to);
  std::string_view ShownName;
  std::string (*Show)(const StepSettings& settings);
  std::span<const RunSettingsFileKey> FileKeys;
};

// In RunSetting order.
const Row kRows[kRunSettingCount] = {
    {"formula", "E, PE or PES", ReadFormula, WriteFormula,
     [](const StepSettings& a, StepSettings& b) { b.Formula.Formula = a.Formula.Formula; },
     "formula", WriteFormula, kFormulaKeys},
    {"mode", "gravon or taon", ReadMode, WriteMode,
     [](const StepSettings& a, StepSettings& b) { b.Formula.TaonMode = a.Formula.TaonMode; },
     "mode", WriteMode, kModeKeys},
    {"omit", "a comma list of 1+6, 2 and 3-5", ReadOmit, WriteOmit,
     [](const StepSettings& a, StepSettings& b) {
       // Copies the three switches one by one, because assigning the whole Formula member would
       // also overwrite the formula and the mode, which may come from another source.
       for (const Group& g : kGroups) b.Formula.*g.Omit = a.Formula.*g.Omit;
     },
     "groups", ShowGroups, kOmitKeys},
    {"cool", "on or off", ReadCool, WriteCool,
     [](const StepSettings& a, StepSettings& b) { b.Cool = a.Cool; }, "cool", WriteCool, kCoolKeys},
    {"integrator", "euler, leapfrog or yoshida4", ReadIntegrator, WriteIntegrator,
     [](const StepSettings& a, StepSettings& b) { b.Scheme = a.Scheme; }, "integrator",
     WriteIntegrator, kIntegratorKeys},
};

// Indexes without a check, so the rows must stand in the order of the enumerators and there must
// be one for each; a row left out would hold null function pointers.
const Row& RowOf(RunSetting setting) { return kRows[static_cast<std::size_t>(setting)]; }

}  // namespace

std::string_view RunSettingName(RunSetting setting) { return RowOf(setting).Name; }

std::optional<RunSetting> FindRunSetting(std::string_view name) {
  for (RunSetting s : AllRunSettings())
    if (RowOf(s).Name == name) return s;
  return std::nullopt;
}

// `settings` is unchanged when this throws, since the row readers store a value only after
// accepting the text.
void ReadRunSetting(RunSetting setting, std::string_view text, StepSettings& settings,
                    std::string_view shownName) {
  const Row& row = RowOf(setting);
  if (!row.Read(text, settings))
    throw RunSettingError(std::string(shownName) + " must be " + std::string(row.Choices) +
                          ", not '" + std::string(text) + "'");
}

std::string WriteRunSetting(RunSetting setting, const StepSettings& settings) {
  return RowOf(setting).Write(settings);
}

void CopyRunSetting(RunSetting setting, const StepSettings& from, StepSettings& to) {
  RowOf(setting).Copy(from, to);
}

std::string_view RunSettingShownName(RunSetting setting) { return RowOf(setting).ShownName; }

std::string ShowRunSetting(RunSetting setting, const StepSettings& settings) {
  return RowOf(setting).Show(settings);
}

// The span points at the constant key arrays above, which have static storage, so callers may keep
// it.
std::span<const RunSettingsFileKey> RunSettingFileKeys(RunSetting setting) {
  return RowOf(setting).FileKeys;
}

}  // namespace orbenza::exchange

// The run settings file beside a configuration: format, parse, read, write.

#include "state/RunSettingsFile.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <exception>

#include "state/CommentFile.h"
#include "state/EnumTable.h"
#include "state/FileIo.h"

namespace orbenza {
namespace {

constexpr std::string_view kSection = "Run";
// A carriage return is not a blank here, so ParseRunSettings has to strip it from the line end
// before trimming.
constexpr std::string_view kBlanks = " \t";

struct Key {
  std::string_view Name;
  bool RunSettings::*Flag;  // nullptr for Formula and Mode
};

// Entry n goes with mark 2 + n in Reader, so this order must match entries 2 to 5 of kNames there.
// It is also the order in which FormatRunSettings writes the flags. Each entry needs a non-null
// Flag, because both users dereference it unchecked.
constexpr std::array<Key, 4> kFlags = {{{"Omit16", &RunSettings::Omit16},
                                        {"Omit2", &RunSettings::Omit2},
                                        {"Omit35", &RunSettings::Omit35},
                                        {"Cool", &RunSettings::Cool}}};

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Empty or all-blank text must leave here: substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// In RunFormula order.
constexpr const char* kFormulaTexts[] = {"E", "PE", "PES"};

// Reading and writing share this text: Take compares a value with what FormatRunSettings would
// write, so a changed spelling changes both.
const char* FormulaText(RunFormula formula) {
  return EnumEntry(kFormulaTexts, formula, kFormulaTexts[0]);
}

const char* FlagText(bool value) { return value ? "true" : "false"; }

// Collects the keys of [Run]: each of the six once, each value valid.
class Reader {
 public:
  // An empty result: the line was taken; otherwise what is wrong with it.
  std::string Take(std::string_view key, std::string_view value) {
    if (SameText(key, "Formula")) {
      // The key is marked before its value is checked, so a second Formula line is reported as a
      // duplicate even if its value is bad too.
      if (!Mark(0)) return Duplicate(key);
      for (RunFormula f : {RunFormula::E, RunFormula::PE, RunFormula::PES}) {
        if (SameText(value, FormulaText(f))) {
          settings_.Formula = f;
          return {};
        }
      }
      return "Formula must be E, PE or PES, not '" + std::string(value) + "'";
    }
    if (SameText(key, "Mode")) {
      if (!Mark(1)) return Duplicate(key);
      if (SameText(value, "Taoscope") || SameText(value, "Gravoscope")) {
        settings_.TaonMode = SameText(value, "Taoscope");
        return {};
      }
      return "Mode must be Taoscope or Gravoscope, not '" + std::string(value) + "'";
    }
    for (std::size_t n = 0; n < kFlags.size(); ++n) {
      if (!SameText(key, kFlags[n].Name)) continue;
      if (!Mark(2 + n)) return Duplicate(key);
      if (SameText(value, "true") || SameText(value, "false")) {
        settings_.*kFlags[n].Flag = SameText(value, "true");
        return {};
      }
      return std::string(kFlags[n].Name) + " must be true or false, not '" + std::string(value) +
             "'";
    }
    // Such a key is not marked either, so it may be repeated.
    return {};  // a key of a later version: left alone
  }

  // The name of the first key not given, or empty.
  std::string Missing() const {
    // Indexed by the numbers Take passes to Mark. With several keys absent, the first in this
    // order is reported, wherever the others stand in the file.
    static constexpr std::array<std::string_view, 6> kNames = {"Formula", "Mode",  "Omit16",
                                                               "Omit2",   "Omit35", "Cool"};
    for (std::size_t n = 0; n < kNames.size(); ++n) {
      if (!seen_[n]) return std::string(kNames[n]);
    }
    return {};
  }

  const RunSettings& Settings() const { return settings_; }

 private:
  bool Mark(std::size_t n) {
    if (seen_[n]) return false;
    seen_[n] = true;
    return true;
  }
  static std::string Duplicate(std::string_view key) {
    return std::string(key) + " is given twice";
  }

  RunSettings settings_;
  std::array<bool, 6> seen_{};
};

// The empty Settings is what tells the caller of a failure.
RunSettingsParse Malformed(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

std::string RunSettingsFileName(const std::string& configurationName) {
  std::string name = CommentFileName(configurationName);
  // Swaps the last three characters, so the commentary name must end in a three-letter extension;
  // the dot before it stays.
  name.replace(name.size() - 3, 3, "run");
  return name;
}

std::string FormatRunSettings(const RunSettings& settings) {
  std::string text = "; Orbenza run settings\n[Run]\n";
  text += "Formula=" + std::string(FormulaText(settings.Formula)) + "\n";
  text += std::string("Mode=") + (settings.TaonMode ? "Taoscope" : "Gravoscope") + "\n";
  for (const Key& key : kFlags) {
    text += std::string(key.Name) + "=" + FlagText(settings.*key.Flag) + "\n";
  }
  return text;
}

RunSettingsParse ParseRunSettings(std::string_view text) {
  // Exactly 4096 bytes still pass; LoadRunSettings reads one byte more so that a longer file is
  // caught here.
  if (text.size() > kRunSettingsMaxBytes)
    return Malformed("larger than " + std::to_string(kRunSettingsMaxBytes) + " bytes");
  // Left in place, the mark would hide the '[' of a section on the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader;
  bool inRun = false;
  bool sawRun = false;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The rest is advanced before the line is examined, so each continue below moves on. A last
    // line without LF is taken whole.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here as well, so the length is at least 2 below and size() - 2 cannot
      // wrap: "[Run]" gives substr(1, 3), "Run".
      if (line.back() != ']') return Malformed(where + "a section name must end with ']'");
      inRun = SameText(Trim(line.substr(1, line.size() - 2)), kSection);
      if (inRun && sawRun) return Malformed(where + "[Run] is given twice");
      sawRun = sawRun || inRun;
      continue;
    }
    // The first '=' splits the line, so later ones belong to the value. This check comes before
    // the inRun test, so a line without '=' is malformed in other sections too.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return Malformed(where + "neither a section, a comment nor a key=value line");
    if (!inRun) continue;
    const std::string problem =
        reader.Take(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    if (!problem.empty()) return Malformed(where + problem);
  }
  // Empty text ends up here; without this test it would be reported as a missing Formula.
  if (!sawRun) return Malformed("there is no [Run] section");
  const std::string missing = reader.Missing();
  if (!missing.empty()) return Malformed(missing + " is missing");
  return {reader.Settings(), {}};
}

void WriteRunSettings(const std::string& configurationName, const RunSettings& settings) {
  file_io::ReplaceFile(RunSettingsFileName(configurationName), FormatRunSettings(settings));
}

RunSettingsLoad LoadRunSettings(const std::string& configurationName) {
  RunSettingsLoad load;
  load.Path = RunSettingsFileName(configurationName);
  std::optional<std::string> text;
  int openError = 0;
  try {
    // Failure to open comes back as no text with openError set, while a failed read throws; the
    // two are handled apart.
    text = file_io::ReadPrefix(load.Path, kRunSettingsMaxBytes + 1, openError);
  } catch (const std::exception& error) {
    load.Status = RunSettingsStatus::Malformed;
    load.Problem = error.what();
    return load;
  }
  if (!text) {
    // A file that is there but may not be read is reported; a missing one is not.
    if (openError != ENOENT && openError != ENOTDIR && openError != EISDIR) {
      load.Status = RunSettingsStatus::Malformed;
      // For example, EACCES gives Malformed with "Access denied: " and the path. The three errors
      // excluded above leave Status at its initial Absent.
      load.Problem = file_io::ErrorMessage(openError, load.Path);
    }
    return load;
  }
  RunSettingsParse parsed = ParseRunSettings(*text);
  if (!parsed.Settings) {
    load.Status = RunSettingsStatus::Malformed;
    // Unlike the read errors, a parse problem does not name the file; the caller finds that in
    // Path.
    load.Problem = std::move(parsed.Problem);
    return load;
  }
  load.Status = RunSettingsStatus::Loaded;
  // Settings is assigned only on this path, so a malformed file leaves the defaults and no partly
  // read values.
  load.Settings = *parsed.Settings;
  return load;
}

}  // namespace orbenza

// The run settings file beside a configuration: format, parse, read, write.

#include "exchange/RunSettingsFile.h"

#include <cctype>
#include <cerrno>
#include <exception>
#include <vector>

#include "exchange/RunSettingsText.h"
#include "state/CommentFile.h"
#include "state/FileIo.h"

namespace orbenza::exchange {
namespace {

constexpr std::string_view kSection = "Run";
constexpr std::string_view kBlanks = " \t";

// The result is a view into `text`, so it lives no longer than the caller's buffer. Text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Every key of the file, in the file's order.
std::vector<RunSettingsFileKey> FileKeys() {
  std::vector<RunSettingsFileKey> keys;
  for (RunSetting setting : AllRunSettings())
    for (const RunSettingsFileKey& key : RunSettingFileKeys(setting)) keys.push_back(key);
  return keys;
}

// Collects the keys of [Run]: each once, each value valid.
class Reader {
 public:
  // seen_ takes its size from keys_, which works because keys_ is declared first and so
  // initialised first. The two must keep the same indices.
  Reader() : keys_(FileKeys()), seen_(keys_.size(), false) {}

  // An empty result: the line was taken; otherwise what is wrong with it.
  std::string Take(std::string_view key, std::string_view value) {
    // A key is marked as seen before its value is read, and a second occurrence is refused even if
    // it repeats the same value. The message names a bad key in the table's spelling, so
    // "formula=Q" is reported as "Formula must be ...".
    for (std::size_t n = 0; n < keys_.size(); ++n) {
      if (!SameText(key, keys_[n].Key)) continue;
      if (seen_[n]) return std::string(key) + " is given twice";
      seen_[n] = true;
      if (keys_[n].Read(value, settings_)) return {};
      return std::string(keys_[n].Key) + " must be " + std::string(keys_[n].Choices) + ", not '" +
             std::string(value) + "'";
    }
    return {};  // a key of a later version: left alone
  }

  // The name of the first key not given, or empty.
  std::string Missing() const {
    for (std::size_t n = 0; n < keys_.size(); ++n)
      if (!seen_[n] && !keys_[n].Optional) return std::string(keys_[n].Key);
    return {};
  }

  const StepSettings& Settings() const { return settings_; }

 private:
  std::vector<RunSettingsFileKey> keys_;
  std::vector<bool> seen_;
  StepSettings settings_;
};

RunSettingsParse Malformed(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

std::string RunSettingsFileName(const std::string& configurationName) {
  std::string name = CommentFileName(configurationName);
  // Relies on the commentary name ending in a three-letter extension: "ring..txt" has its last
  // three characters exchanged and becomes "ring..run".
  name.replace(name.size() - 3, 3, "run");
  return name;
}

std::string FormatRunSettings(const StepSettings& settings) {
  std::string text = "; Orbenza run settings\n[Run]\n";
  for (const RunSettingsFileKey& key : FileKeys()) {
    // An empty value means the key is left out, not written as "Key=": for the euler scheme the
    // Integrator line disappears, and Missing() accepts that because the key is optional.
    const std::string value = key.Write(settings);
    if (!value.empty()) text += std::string(key.Key) + "=" + value + "\n";
  }
  return text;
}

RunSettingsParse ParseRunSettings(std::string_view text) {
  if (text.size() > kRunSettingsMaxBytes)
    return Malformed("larger than " + std::to_string(kRunSettingsMaxBytes) + " bytes");
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader;
  bool inRun = false;
  bool sawRun = false;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its LF: `end` is then npos, substr has taken all the rest, and the
    // emptied text ends the loop. "a\nb" and "a\nb\n" both count two lines.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A lone "[" fails here because its last character is not ']', so the line has at least two
      // characters below and size() - 2 cannot wrap around.
      if (line.back() != ']') return Malformed(where + "a section name must end with ']'");
      inRun = SameText(Trim(line.substr(1, line.size() - 2)), kSection);
      // The repeat is refused even when another section stands between the two, so the keys of
      // [Run] come from one place.
      if (inRun && sawRun) return Malformed(where + "[Run] is given twice");
      sawRun = sawRun || inRun;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return Malformed(where + "neither a section, a comment nor a key=value line");
    // Tested after the '=' check, so a line without '=' makes the file malformed in other sections
    // too; only their key=value lines are skipped.
    if (!inRun) continue;
    const std::string problem =
        reader.Take(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    if (!problem.empty()) return Malformed(where + problem);
  }
  // What is missing is missing at the end of the file.
  if (lineNumber == 0) return Malformed("the file is empty");
  const std::string end = "after line " + std::to_string(lineNumber) + ": ";
  if (!sawRun) return Malformed(end + "there is no [Run] section");
  const std::string missing = reader.Missing();
  if (!missing.empty()) return Malformed(end + missing + " is missing");
  return {reader.Settings(), {}};
}

void WriteRunSettings(const std::string& configurationName, const StepSettings& settings) {
  file_io::ReplaceFile(RunSettingsFileName(configurationName), FormatRunSettings(settings));
}

RunSettingsLoad LoadRunSettings(const std::string& configurationName) {
  RunSettingsLoad load;
  load.Path = RunSettingsFileName(configurationName);
  std::optional<std::string> text;
  int openError = 0;
  try {
    // One byte more than the limit is asked for, so that a longer file reaches ParseRunSettings as
    // 4097 bytes and is refused there. Reading just 4096 would let a cut-off file pass as a
    // complete one.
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
      load.Problem = file_io::ErrorMessage(openError, load.Path);
    }
    return load;
  }
  RunSettingsParse parsed = ParseRunSettings(*text);
  if (!parsed.Settings) {
    load.Status = RunSettingsStatus::Malformed;
    load.Problem = std::move(parsed.Problem);
    return load;
  }
  load.Status = RunSettingsStatus::Loaded;
  load.Settings = *parsed.Settings;
  return load;
}

}  // namespace orbenza::exchange

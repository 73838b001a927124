/*
 * Describes where an output came from, as key=value text for a comment line or as members of a
 * JSON object. An origin is filled for a run, a law or a table; one function turns it into an
 * ordered list of fields, and both writers walk that list, so they agree on order and values. An
 * optional part that is not set gives no key at all.
 */
#include "exchange/OutputHeader.h"

#include <utility>
#include <vector>

#include "exchange/JsonText.h"
#include "exchange/RunSettingsText.h"
#include "exchange/Sha256.h"
#include "state/NumberText.h"

namespace orbenza::exchange {

namespace {

constexpr const char* kVersion = ORBENZA_VERSION;

// One entry of the origin. A value marked JsonLiteral is written without quotes or escapes, so it
// must be a valid JSON number. dt is not marked: as a string it keeps digits that a JSON reader
// might round away.
struct Field {
  std::string Key;
  std::string JsonKey;  // its name in a run summary
  std::string Value;
  bool JsonLiteral;     // a JSON number rather than a string
};

// The keys with their values as text, in the order of the line: the settings
// in their one spelling (omit "none" when every group is on), then the rest.
std::vector<Field> Fields(const OutputOrigin& origin) {
  StepSettings settings;
  settings.Formula = origin.Formula;
  // The fallbacks here and for the scheme only fill the struct; the loop skips both settings when
  // the origin lacks them, so a fallback is never written.
  settings.Cool = origin.Cool.value_or(false);
  settings.Scheme = origin.Scheme.value_or(Integrator::Euler);
  std::vector<Field> fields;
  for (RunSetting setting : AllRunSettings()) {
    if (setting == RunSetting::Cool && !origin.Cool) continue;
    if (setting == RunSetting::Integrator && !origin.Scheme) continue;
    std::string value = WriteRunSetting(setting, settings);
    if (setting == RunSetting::Omit && value.empty()) value = "none";
    const std::string_view name = RunSettingName(setting);
    fields.push_back({std::string(name), std::string(name), std::move(value), false});
  }
  if (origin.Dt) fields.push_back({"dt", "dt", FormatExact(*origin.Dt, '.'), false});
  if (origin.Steps) fields.push_back({"steps", "steps", std::to_string(*origin.Steps), true});
  if (origin.Source) {
    fields.push_back({"source", "source", origin.Source->Name, false});
    // A summary's own "sha256" is that of the final configuration.
    fields.push_back({"sha256", "source_sha256", origin.Source->Sha256, false});
  }
  return fields;
}

// Keys are separated by spaces, so a value with a space, such as "my ring", must be quoted to stay
// one value. Bytes from 0x80 up do not ask for quotes, so a UTF-8 name can stand bare. An '=' does
// not either: the first '=' ends the key.
bool NeedsQuotes(const std::string& value) {
  if (value.empty()) return true;
  for (char c : value)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\\' || c == 0x7f) return true;
  return false;
}

void AppendKeys(std::string& out, const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    // Compares addresses to find the first field, so the loop must go by reference; a copy would
    // never match.
    if (&field != &fields.front()) out += ' ';
    out += field.Key;
    out += '=';
    if (NeedsQuotes(field.Value)) {
      AppendJsonString(out, field.Value);
    } else {
      out += field.Value;
    }
  }
}

}  // namespace

OutputOrigin RunOrigin(const StepSettings& settings, Extended dt, std::int64_t steps,
                       std::optional<SourceFile> source) {
  return OutputOrigin{settings.Formula, settings.Cool, settings.Scheme, dt, steps,
                      std::move(source)};
}

// Cool, scheme, dt, steps and source stay unset, so the line carries only the formula's settings.
OutputOrigin LawOrigin(const FormulaSettings& settings) {
  OutputOrigin origin;
  origin.Formula = settings;
  return origin;
}

OutputOrigin TableOrigin(const SimulationState& state, const RunSettingsLoad& kept) {
  // Settings that were not loaded, for whatever reason, give the defaults.
  const StepSettings settings =
      kept.Status == RunSettingsStatus::Loaded ? kept.Settings : StepSettings{};
  return OutputOrigin{settings.Formula, settings.Cool, settings.Scheme, state.Dt, std::nullopt,
                      SourceOf(state, state.CurrentFileName)};
}

std::optional<SourceFile> SourceOf(const SimulationState& state, const std::string& name) {
  if (name.empty()) return std::nullopt;
  // Hashes the record held in memory rather than reading the file again, so the state must already
  // hold the record that `name` stands for.
  return SourceFile{name, Sha256Hex(state.Record.Bytes.data(), state.Record.Bytes.size())};
}

std::string OriginKeys(const OutputOrigin& origin) {
  std::string out;
  AppendKeys(out, Fields(origin));
  return out;
}

std::string CsvHeaderLine(const OutputOrigin& origin) {
  return std::string("# orbenza ") + kVersion + ": " + OriginKeys(origin) + '\n';
}

void AppendOriginJson(std::string& out, const OutputOrigin& origin) {
  // Starts with a comma, so `out` must be inside an open object that already has a member; the
  // caller closes the object.
  out += ", \"orbenza\": ";
  AppendJsonString(out, kVersion);
  for (const Field& field : Fields(origin)) {
    out += ", \"";
    out += field.JsonKey;
    out += "\": ";
    if (field.JsonLiteral) {
      out += field.Value;
    } else {
      AppendJsonString(out, field.Value);
    }
  }
}

}  // namespace orbenza::exchange

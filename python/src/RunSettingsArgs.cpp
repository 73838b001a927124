#include "RunSettingsArgs.h"

namespace orbenza::python {

namespace {

using exchange::RunSetting;

std::size_t Index(RunSetting setting) { return static_cast<std::size_t>(setting); }

py::tuple OmitNames(const StepSettings& settings) {
  py::list names;
  const std::string text = exchange::WriteRunSetting(RunSetting::Omit, settings);
  if (!text.empty()) names = py::str(text).attr("split")(",");
  return py::tuple(names);
}

py::object SettingValue(RunSetting setting, const StepSettings& settings) {
  if (setting == RunSetting::Omit) return OmitNames(settings);
  if (setting == RunSetting::Cool) return py::bool_(settings.Cool);
  return py::str(exchange::WriteRunSetting(setting, settings));
}

std::string Repr(const StepSettings& s) {
  std::string text = "orbenza.RunSettings(";
  for (RunSetting setting : exchange::AllRunSettings()) {
    if (setting != RunSetting::Formula) text += ", ";
    text += std::string(exchange::RunSettingName(setting)) + "=" +
            py::repr(SettingValue(setting, s)).cast<std::string>();
  }
  return text + ")";
}

}  // namespace

std::string RunSettingTextOf(RunSetting setting, py::handle value) {
  if (setting == RunSetting::Cool && py::isinstance<py::bool_>(value))
    return value.cast<bool>() ? "on" : "off";
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (setting == RunSetting::Omit && py::isinstance<py::iterable>(value)) {
    std::string text;
    for (py::handle group : value) {
      if (!text.empty()) text += ',';
      text += py::str(group).cast<std::string>();
    }
    return text;
  }
  return py::repr(value).cast<std::string>();  // not valid: said by the reader
}

void ReadSettingFrom(RunSetting setting, py::handle value, StepSettings& settings) {
  exchange::ReadRunSetting(setting, RunSettingTextOf(setting, value), settings,
                           exchange::RunSettingName(setting));
}

exchange::GivenRunSettings GivenFrom(py::handle formula, py::handle mode, py::handle omit,
                                     py::handle cool, py::handle integrator) {
  const py::handle values[exchange::kRunSettingCount] = {formula, mode, omit, cool, integrator};
  exchange::GivenRunSettings given;
  StepSettings scratch;
  for (RunSetting setting : exchange::AllRunSettings()) {
    const py::handle value = values[Index(setting)];
    if (value.is_none()) continue;
    ReadSettingFrom(setting, value, scratch);  // raises for a value that is not valid
    given[Index(setting)] = RunSettingTextOf(setting, value);
  }
  return given;
}

exchange::ChosenRunSettings ChooseFrom(const exchange::GivenRunSettings& given,
                                       const exchange::RunSettingsLoad& kept) {
  try {
    return exchange::ChooseRunSettings(given, kept, "argument");
  } catch (const exchange::RunSettingsFileError& error) {
    throw py::value_error(error.what());
  }
}

py::dict SourcesDict(const exchange::ChosenRunSettings& chosen) {
  py::dict sources;
  for (RunSetting setting : exchange::AllRunSettings())
    sources[py::str(std::string(exchange::RunSettingName(setting)))] =
        chosen.Sources[Index(setting)];
  return sources;
}

void BindRunSettings(py::module_& module) {
  py::class_<StepSettings> cls(module, "RunSettings", R"doc(
The settings of a run: formula ("E", "PE", "PES"), mode ("gravon", "taon"),
omit (the PES groups switched off, a tuple of "1+6", "2", "3-5"), cool
(damping, a bool) and integrator ("euler", "leapfrog", "yoshida4"), as a
configuration's NAME..run keeps them.

RunSettings(formula="E", mode="gravon", omit=(), cool=False, integrator="euler"): the values in any
letter case, omit also as a comma list; the defaults are the window's start-up
state. Read-only; equal when every setting is.
)doc");
  cls.attr("__module__") = "orbenza";
  cls.def(py::init([](py::handle formula, py::handle mode, py::handle omit, py::handle cool,
                      py::handle integrator) {
            StepSettings settings;
            const py::handle values[] = {formula, mode, omit, cool, integrator};
            for (RunSetting setting : exchange::AllRunSettings())
              ReadSettingFrom(setting, values[Index(setting)], settings);
            return settings;
          }),
          py::kw_only(), py::arg("formula") = "E", py::arg("mode") = "gravon",
          py::arg("omit") = py::tuple(), py::arg("cool") = false, py::arg("integrator") = "euler");
  for (RunSetting setting : exchange::AllRunSettings()) {
    cls.def_property_readonly(
        std::string(exchange::RunSettingName(setting)).c_str(),
        [setting](const StepSettings& s) { return SettingValue(setting, s); });
  }
  cls.def("__eq__", [](const StepSettings& a, const StepSettings& b) { return a == b; })
      .def("__hash__", [](const StepSettings& s) { return py::hash(py::str(Repr(s))); })
      .def("__repr__", &Repr)
      .def(py::pickle(
          [](const StepSettings& s) {
            py::tuple state(exchange::kRunSettingCount);
            for (RunSetting setting : exchange::AllRunSettings())
              state[Index(setting)] = exchange::WriteRunSetting(setting, s);
            return state;
          },
          [](const py::tuple& state) {
            StepSettings s;  // a pickle of fewer settings leaves the later ones at their defaults
            for (RunSetting setting : exchange::AllRunSettings())
              if (Index(setting) < state.size())
                exchange::ReadRunSetting(setting, state[Index(setting)].cast<std::string>(), s,
                                         exchange::RunSettingName(setting));
            return s;
          }));

  py::list names;
  for (RunSetting setting : exchange::AllRunSettings())
    names.append(std::string(exchange::RunSettingName(setting)));
  module.attr("run_setting_names") = py::tuple(names);
  module.def(
      "run_setting_text",
      [](const std::string& name, py::handle value) {
        const auto setting = exchange::FindRunSetting(name);
        if (!setting) throw py::value_error("'" + name + "' is not a run setting");
        StepSettings s;
        ReadSettingFrom(*setting, value, s);
        return exchange::WriteRunSetting(*setting, s);
      },
      py::arg("name"), py::arg("value"),
      "The one spelling of run setting `name` (formula, mode, omit, cool, integrator) for "
      "`value`; "
      "ValueError when it is not one of its values.");
}

}  // namespace orbenza::python

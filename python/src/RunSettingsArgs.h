#pragma once
// The run settings as Python gives and reads them: arguments formula, mode,
// omit, cool and integrator (None: not given) read by the one text form of
// exchange/RunSettingsText.h, the chosen settings' sources, and the value
// type orbenza.RunSettings.

#include <pybind11/pybind11.h>

#include "exchange/RunSettingsChoice.h"

namespace orbenza::python {

namespace py = pybind11;

// The text of a Python value for `setting`: str as it is; for omit also an
// iterable of group names (joined by ","); for cool also a bool.
std::string RunSettingTextOf(exchange::RunSetting setting, py::handle value);

// The arguments given (not None), as text. A value that is not valid raises
// ValueError ("formula must be E, PE or PES, not 'Q'").
exchange::GivenRunSettings GivenFrom(py::handle formula, py::handle mode, py::handle omit,
                                     py::handle cool, py::handle integrator);

// The settings of the rule: the arguments, then `kept` (a config's
// run_settings), then the defaults. A malformed kept file raises ValueError
// naming the file and the line unless every setting is given.
exchange::ChosenRunSettings ChooseFrom(const exchange::GivenRunSettings& given,
                                       const exchange::RunSettingsLoad& kept);

// {"formula": "k..run", "mode": "argument", "omit": "default", "cool": ...}
py::dict SourcesDict(const exchange::ChosenRunSettings& chosen);

// One setting read into `settings` from a Python value; ValueError when not valid.
void ReadSettingFrom(exchange::RunSetting setting, py::handle value, StepSettings& settings);

// orbenza.RunSettings and orbenza._core.run_setting_text.
void BindRunSettings(py::module_& module);

}  // namespace orbenza::python

// orbenza._core: the extension under the package `orbenza`.
#include <pybind11/pybind11.h>

#include "Analysis.h"
#include "Configuration.h"
#include "Errors.h"
#include "NumberColumns.h"
#include "RunSettingsArgs.h"
#include "Simulation.h"
#include "Summary.h"

PYBIND11_MODULE(_core, module) {
  module.doc() = "Orbenza's core: configurations, the step engine and the analysis.";
  module.attr("__version__") = ORBENZA_VERSION;
  orbenza::python::BindErrors(module);
  orbenza::python::BindRunSettings(module);
  orbenza::python::BindConfiguration(module);
  orbenza::python::BindSimulation(module);
  orbenza::python::BindAnalysis(module);
  orbenza::python::BindSummary(module);
  orbenza::python::BindNumberColumns(module);
}

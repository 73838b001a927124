#pragma once
// orbenza.distances, orbenza.law, orbenza.equilibria, orbenza.diagnostics: the
// law between two slots against distance, its equilibrium distances and the
// quantities of a configuration, from the analysis library (as orbenza-cli law
// and show give them).

#include <pybind11/pybind11.h>

namespace orbenza::python {

namespace py = pybind11;

void BindAnalysis(py::module_& module);

}  // namespace orbenza::python

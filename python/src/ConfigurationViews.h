#pragma once
// The Configuration's values as numpy users expect them: positions and
// velocities as (60, 3) views, the flag bytes as a writable view, and ==
// comparing contents.

#include <pybind11/pybind11.h>

#include "Configuration.h"

namespace orbenza::python {

namespace py = pybind11;

void BindConfigurationViews(py::class_<Configuration>& cls);

}  // namespace orbenza::python

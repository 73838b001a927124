#pragma once
// orbenza.run_summary: one run summed up in the numbers of `orbenza-cli run
// --summary` (and of a sweep row).

#include <pybind11/pybind11.h>

namespace orbenza::python {

void BindSummary(pybind11::module_& module);

}  // namespace orbenza::python

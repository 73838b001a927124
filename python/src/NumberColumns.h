#pragma once
// Exact number text in and out of Python, one value or a whole column of cells:
// what the readers of the program's CSV files use, so that every number comes
// back bit for bit as the engine wrote it.

#include <pybind11/pybind11.h>

namespace orbenza::python {

namespace py = pybind11;

// orbenza.read_number, orbenza.number_text and orbenza._core.exact_cells.
void BindNumberColumns(py::module_& module);

}  // namespace orbenza::python

#include "NumberColumns.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>
#include <string>
#include <vector>

#include "Numbers.h"
#include "state/NumberText.h"

namespace orbenza::python {

namespace {

// (values, faults) of text cells: each cell read exactly; an empty cell is NaN
// with no fault, a cell that is not a number is NaN with its text as the fault.
py::tuple ExactCells(const std::vector<std::string>& cells) {
  py::array_t<long double> values(static_cast<py::ssize_t>(cells.size()));
  long double* out = values.mutable_data();
  py::list faults;
  for (const std::string& cell : cells) {
    const std::optional<Extended> value =
        cell.empty() ? std::nullopt : ParseExact(cell, '.');
    *out++ = value.value_or(std::numeric_limits<Extended>::quiet_NaN());
    faults.append(value || cell.empty() ? py::str("") : py::str(cell));
  }
  return py::make_tuple(values, faults);
}

}  // namespace

void BindNumberColumns(py::module_& module) {
  module.def(
      "read_number", [](py::handle value) { return ToLongDouble(ExtendedFrom(value, "value")); },
      py::arg("text"),
      "The np.longdouble of exact number text (\"0.001\", \"-2.5e-4000\", \"INF\", "
      "\"NAN\"), read to the nearest extended value as orbenza-cli reads it; also takes "
      "np.longdouble and integers. Raises ConversionError for text that is not a number, "
      "TypeError for a float.");
  module.def(
      "number_text", [](py::handle value) { return FormatExact(ExtendedFrom(value, "value"), '.'); },
      py::arg("value"),
      "The exact text of an extended value, as every file of the program writes it: the "
      "shortest decimal that reads back as the same value (\"0.001\", \"INF\", \"NAN\").");
  module.def("exact_cells", &ExactCells, py::arg("cells"),
             "(np.longdouble array, list of faults) of CSV cells: each read exactly, an "
             "empty cell NaN, a cell that is not a number NaN with its text as its fault.");
}

}  // namespace orbenza::python

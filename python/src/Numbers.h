#pragma once
// Extended values between C++ and Python. Values reach Python as np.longdouble
// (the C long double, the engine's own type, so nothing is rounded) and come
// back from np.longdouble, integers or decimal text read by the batch program's
// exact reader; a Python float is refused, since it has already lost digits.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/Extended.h"
#include "state/SlotArray.h"

namespace orbenza::python {

namespace py = pybind11;

using SlotValues = std::array<Extended, kSlotCount>;

// An np.longdouble scalar holding `value`.
py::object ToLongDouble(Extended value);

// np.longdouble (or a 0-d array of it), a Python or numpy integer, or text in the
// batch program's exact form ("0.001", "-1e-4951", "INF", "NAN"). Raises
// TypeError for anything else, ConversionError for text that is not a number.
// `what` names the value in messages.
Extended ExtendedFrom(py::handle value, const char* what);

// 60 values, slot 1 first, from anything numpy reads as a 1-d array of 60 (or a
// scalar, given to every slot): np.longdouble, integer or text arrays, or
// sequences of the scalars ExtendedFrom takes. Float arrays raise TypeError.
SlotValues SlotValuesFrom(py::handle values, const char* what);

// Any number of values: a 1-d array (or one value), converted as SlotValuesFrom does.
std::vector<Extended> ExtendedValuesFrom(py::handle values, const char* what);

// A new 1-d np.longdouble array holding `values`.
py::array_t<long double> ToLongDoubleArray(const std::vector<Extended>& values);

// 60 flag bytes, slot 1 first: booleans (1 for true) or integers 0..255.
std::array<std::uint8_t, kSlotCount> FlagsFrom(py::handle values, const char* what);

// A file name from str, bytes or os.PathLike, as the bytes the system uses.
std::string PathFrom(py::handle path);

}  // namespace orbenza::python

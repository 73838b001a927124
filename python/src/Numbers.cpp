#include "Numbers.h"

#include <algorithm>
#include <cstring>

#include "state/Errors.h"
#include "state/NumberText.h"

namespace orbenza::python {

namespace {

py::module_ Numpy() { return py::module_::import("numpy"); }

std::string RefusedType(py::handle value, const char* what) {
  return std::string(what) + " takes np.longdouble, an integer or decimal text, not " +
         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>() +
         " (a float has fewer digits than the extended values)";
}

Extended FromText(const std::string& text) {
  if (auto value = ParseExact(text, '.')) return *value;
  throw ConversionError("'" + text + "' is not a valid floating point value");
}

}  // namespace

py::object ToLongDouble(Extended value) {
  // Indexing a one-entry array makes numpy build the np.longdouble scalar; casting the value
  // directly would give a Python float and round it.
  py::array_t<long double> holder(1);
  *holder.mutable_data() = value;
  return holder[py::int_(0)];
}

Extended ExtendedFrom(py::handle value, const char* what) {
  py::module_ np = Numpy();
  if (py::isinstance<py::str>(value)) return FromText(value.cast<std::string>());
  // Integers take the route through decimal text, so one such as 2**70 is not limited by the width
  // of a C integer.
  if (PyLong_Check(value.ptr()) || py::isinstance(value, np.attr("integer")))
    return FromText(py::str(py::int_(py::reinterpret_borrow<py::object>(value))));
  const bool scalar = py::isinstance(value, np.attr("longdouble"));
  const py::object longdouble = np.attr("dtype")(np.attr("longdouble"));
  // Only an array without dimensions counts as a single value here; a 1-d array of length 1 is
  // refused.
  const bool array = py::isinstance<py::array>(value) && value.attr("ndim").cast<int>() == 0 &&
                     py::object(value.attr("dtype")).equal(longdouble);
  if (scalar || array) return py::array_t<long double>::ensure(value).at();
  throw py::type_error(RefusedType(value, what));
}

namespace {

// The values of a 1-d `array` of `count` entries (a 0-d array is given to all).
std::vector<Extended> ValuesOf(const py::array& array, py::ssize_t count, const char* what) {
  py::module_ np = Numpy();
  // A 0-d array becomes a view that repeats its one entry `count` times; a 1-d array already has
  // `count` entries and keeps its values.
  py::array flat = np.attr("broadcast_to")(array, py::make_tuple(count));
  const char kind = array.dtype().kind();
  std::vector<Extended> result(static_cast<std::size_t>(count));
  // Complex types share this branch so that they are refused as well: their dtype never equals
  // np.longdouble.
  if (kind == 'f' || kind == 'c') {
    if (!array.dtype().equal(np.attr("dtype")(np.attr("longdouble"))))
      throw py::type_error(std::string(what) + " takes np.longdouble, integer or text values, not " +
                           py::str(array.dtype()).cast<std::string>() +
                           " (a float has fewer digits than the extended values)");
  } else if (kind == 'i' || kind == 'u' || kind == 'b') {
    flat = flat.attr("astype")(np.attr("longdouble"));
  } else {
    // Text and object arrays: tolist gives back the Python objects, and each is judged by the
    // rules for a single value.
    py::list items = flat.attr("tolist")();
    for (py::ssize_t k = 0; k < count; ++k) result[k] = ExtendedFrom(items[k], what);
    return result;
  }
  // The memcpy below needs packed memory, while a broadcast scalar has stride 0 and a slice may
  // have gaps; c_style makes a contiguous copy where needed.
  auto exact = py::array_t<long double, py::array::c_style | py::array::forcecast>::ensure(flat);
  if (count > 0) std::memcpy(result.data(), exact.data(), result.size() * sizeof(Extended));
  return result;
}

}  // namespace

SlotValues SlotValuesFrom(py::handle values, const char* what) {
  py::array array = Numpy().attr("asarray")(values);
  // Checked before any broadcasting, which would otherwise spread a 1-d array of length 1 over all
  // slots as if it were a scalar.
  if (array.ndim() > 1 || (array.ndim() == 1 && array.shape(0) != kSlotCount))
    throw py::value_error(std::string(what) + " takes 60 values (slot 1 first), not shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  const std::vector<Extended> parsed = ValuesOf(array, kSlotCount, what);
  SlotValues result{};
  std::copy(parsed.begin(), parsed.end(), result.begin());
  return result;
}

std::vector<Extended> ExtendedValuesFrom(py::handle values, const char* what) {
  py::array array = Numpy().attr("asarray")(values);
  if (array.ndim() > 1)
    throw py::value_error(std::string(what) + " takes one value or a 1-d array, not shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  // A single value yields a vector of one entry, and a 1-d array of length 0 an empty vector.
  return ValuesOf(array, array.ndim() == 0 ? 1 : array.shape(0), what);
}

py::array_t<long double> ToLongDoubleArray(const std::vector<Extended>& values) {
  py::array_t<long double> array(static_cast<py::ssize_t>(values.size()));
  if (!values.empty()) std::memcpy(array.mutable_data(), values.data(), values.size() * sizeof(Extended));
  return array;
}

std::array<std::uint8_t, kSlotCount> FlagsFrom(py::handle values, const char* what) {
  py::module_ np = Numpy();
  py::array array = np.attr("asarray")(values);
  const char kind = array.dtype().kind();
  if (kind != 'b' && kind != 'i' && kind != 'u')
    throw py::type_error(std::string(what) + " takes booleans or flag bytes 0..255, not " +
                         py::str(array.dtype()).cast<std::string>());
  if (array.ndim() > 1 || (array.ndim() == 1 && array.shape(0) != kSlotCount))
    throw py::value_error(std::string(what) + " takes 60 values (slot 1 first), not shape " +
                          py::str(array.attr("shape")).cast<std::string>());
  py::list items = np.attr("broadcast_to")(array, py::make_tuple(kSlotCount)).attr("tolist")();
  std::array<std::uint8_t, kSlotCount> flags{};
  for (int k = 0; k < kSlotCount; ++k) {
    // Any width of integer: a uint64 beyond the range of long long is out of range too.
    int overflow = 0;
    const long long flag = PyLong_AsLongLongAndOverflow(items[k].ptr(), &overflow);
    if (flag == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || flag < 0 || flag > 255)
      throw py::value_error(std::string(what) + " flag of slot " + std::to_string(k + 1) +
                            " is " + py::str(items[k]).cast<std::string>() + ", not 0..255");
    flags[k] = static_cast<std::uint8_t>(flag);
  }
  return flags;
}

std::string PathFrom(py::handle path) {
  // os.fsencode accepts the three kinds of path and applies the file system encoding, so names
  // that are not valid UTF-8 survive.
  py::bytes bytes = py::module_::import("os").attr("fsencode")(path);
  return bytes.cast<std::string>();
}

}  // namespace orbenza::python

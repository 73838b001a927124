/*
 * Lets numpy work directly on a configuration's own table: two (60, 3) arrays and a flag array
 * share its memory, and == compares contents. Each array holds a reference to the Python object,
 * so the table lives as long as the array does. Assigning converts the whole input first and then
 * copies it into the table, so arrays handed out earlier show the new values.
 */
#include "ConfigurationViews.h"

#include <pybind11/numpy.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "Numbers.h"
#include "state/ConfigFile.h"

namespace orbenza::python {

namespace {

using Column = SlotArray<Extended> ParticleTable::*;

// A (60, 3) view of three slot arrays of the table, which lie equally spaced
// in it (x, y, z members one after the other).
py::array_t<long double> Triple(py::object self, Column x, Column y, Column z) {
  // One step down a row moves a long double, one step across moves `axis` bytes, the distance from
  // x to y; element [0, 1] is at first + axis, which is y[0]. A single stride fits three columns
  // only if z lies at twice that distance, hence the check.
  ParticleTable& table = self.cast<Configuration&>().State.Table;
  auto* first = reinterpret_cast<std::byte*>((table.*x).data());
  const std::ptrdiff_t axis = reinterpret_cast<std::byte*>((table.*y).data()) - first;
  if (reinterpret_cast<std::byte*>((table.*z).data()) - first != 2 * axis)
    throw std::logic_error("the slot arrays are not equally spaced");
  return py::array_t<long double>({py::ssize_t{kSlotCount}, py::ssize_t{3}},
                                  {py::ssize_t{sizeof(long double)}, py::ssize_t{axis}},
                                  (table.*x).data(), self);
}

// Assigns (60, 3) values, or any that numpy broadcasts to that shape, each
// column converted as the single fields convert theirs.
void SetTriple(Configuration& config, py::handle given, Column x, Column y, Column z,
               const char* what) {
  // broadcast_to decides which shapes pass: one number fills all 180 values, three numbers repeat
  // for each slot, and shape (60,) raises.
  py::module_ numpy = py::module_::import("numpy");
  py::object values = numpy.attr("broadcast_to")(numpy.attr("asarray")(given),
                                                 py::make_tuple(kSlotCount, 3));
  const Column columns[] = {x, y, z};
  SlotValues parsed[3];
  // All columns are converted before the first is written, so an exception on z leaves x and y as
  // they were, and the input may itself be a view of this table.
  for (int axis = 0; axis < 3; ++axis)
    parsed[axis] = SlotValuesFrom(values[py::make_tuple(py::slice(0, kSlotCount, 1), axis)], what);
  for (int axis = 0; axis < 3; ++axis)
    std::memcpy((config.State.Table.*columns[axis]).data(), parsed[axis].data(),
                sizeof parsed[axis]);
}

// The snapshots are saved first because the record bytes are compared, not the tables; hence the
// arguments are not const. Kept takes no part.
bool SameContents(Configuration& a, Configuration& b) {
  SaveSnapshot(a.State);
  SaveSnapshot(b.State);
  return a.State.Record.Bytes == b.State.Record.Bytes && a.Comment == b.Comment;
}

}  // namespace

void BindConfigurationViews(py::class_<Configuration>& cls) {
  cls.def_property(
      "positions",
      [](py::object self) {
        return Triple(self, &ParticleTable::X, &ParticleTable::Y, &ParticleTable::Z);
      },
      [](Configuration& config, py::handle given) {
        SetTriple(config, given, &ParticleTable::X, &ParticleTable::Y, &ParticleTable::Z,
                  "positions");
      },
      "X, Y, Z of slots 1..60: an np.longdouble (60, 3) view of the configuration (row 0 "
      "is slot 1), so positions[0, 1] is Y[0] and writing an element changes it. "
      "Assigning takes (60, 3) values or what broadcasts to it, as the fields take theirs.");
  cls.def_property(
      "velocities",
      [](py::object self) {
        return Triple(self, &ParticleTable::Ux, &ParticleTable::Uy, &ParticleTable::Uz);
      },
      [](Configuration& config, py::handle given) {
        SetTriple(config, given, &ParticleTable::Ux, &ParticleTable::Uy, &ParticleTable::Uz,
                  "velocities");
      },
      "Ux, Uy, Uz of slots 1..60: an np.longdouble (60, 3) view, as positions.");
  cls.def_property(
      "present_flags",
      [](py::object self) {
        Configuration& config = self.cast<Configuration&>();
        return py::array_t<std::uint8_t>(kSlotCount, config.State.Table.Present.data(), self);
      },
      [](Configuration& config, py::handle given) {
        const auto flags = FlagsFrom(given, "present_flags");
        std::memcpy(config.State.Table.Present.data(), flags.data(), flags.size());
      },
      "The flag byte of each slot as the file holds it (0: empty, any other value: "
      "present): a writable uint8 view of 60, index 0 is slot 1.");
  cls.def("__eq__", [](Configuration& a, py::object other) -> py::object {
    // NotImplemented lets Python try the other operand and then fall back to identity, so a
    // foreign type does not raise here.
    if (!py::isinstance<Configuration>(other)) return py::reinterpret_borrow<py::object>(
        Py_NotImplemented);
    return py::bool_(SameContents(a, other.cast<Configuration&>()));
  });
  cls.def("__ne__", [](Configuration& a, py::object other) -> py::object {
    if (!py::isinstance<Configuration>(other)) return py::reinterpret_borrow<py::object>(
        Py_NotImplemented);
    return py::bool_(!SameContents(a, other.cast<Configuration&>()));
  });
  // Contents can change, so a hash based on them would not stay valid in a set or dict.
  cls.attr("__hash__") = py::none();
}

}  // namespace orbenza::python

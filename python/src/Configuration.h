#pragma once
// orbenza.Configuration: the particle table of 60 slots and the three global
// parameters, as a configuration file holds them, with the commentary beside it.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "exchange/RunSettingsFile.h"
#include "state/SimulationState.h"

namespace orbenza::python {

namespace py = pybind11;

struct Configuration {
  // SlotCount 60; the record buffer keeps the reserved bytes of the file read, so
  // a loaded file is saved byte for byte.
  SimulationState State;
  // The commentary lines, bytes as stored; nothing when there is no commentary.
  std::optional<std::vector<std::string>> Comment;
  // The run settings kept beside the file read (NAME..run): Absent when there
  // are none (or run_settings was set to None), Malformed with the problem.
  exchange::RunSettingsLoad Kept;

  // 60 empty slots, all values 0, Dt 0.001, AnnDistance 0.01, annihilation off:
  // what the batch program's import makes of a table that names nothing.
  Configuration();
  // A copy of `state`'s table and globals (its working copies aligned).
  static Configuration FromState(const SimulationState& state);
};

void BindConfiguration(py::module_& module);

}  // namespace orbenza::python

#pragma once
// The module's exceptions and the translation of the core's errors:
//   orbenza.IoError (an OSError)        a failed file operation, the core's message
//   orbenza.ConversionError (ValueError) text that is not a number
//   orbenza.TableError (ValueError)      a CSV table that cannot be read
//   orbenza.FloatingPointError           an arithmetic fault of the physics, with the
//     (the builtin FloatingPointError)   attributes `fault` (its name), `step` (the step
//                                        that faulted, or None) and `result`

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orbenza::python {

namespace py = pybind11;

void BindErrors(py::module_& module);

// Sets orbenza.FloatingPointError as the pending Python error and throws
// error_already_set: `message`, or by default "step S: FAULT" (FAULT alone
// without a step).
[[noreturn]] void RaiseFault(const std::string& fault, std::optional<std::int64_t> step,
                             py::object result, const std::string& message = {});

}  // namespace orbenza::python

/*
 * Creates the module's exception types and turns C++ errors into them. BindErrors adds the types
 * to the module and registers a translator, which pybind11 calls when a bound function throws.
 * Types are looked up by name in orbenza._core at the moment of raising, so they must have been
 * added under these names. RaiseFault serves both the translator and direct callers that know the
 * step or a partial result.
 */
#include "Errors.h"

#include "exchange/CsvTable.h"
#include "state/Errors.h"

namespace orbenza::python {

namespace {

py::object ModuleAttribute(const char* name) {
  return py::module_::import("orbenza._core").attr(name);
}

void SetError(const char* type, const char* message) {
  PyErr_SetString(ModuleAttribute(type).ptr(), message);
}

void AddType(py::module_& module, const char* name, PyObject* base, const char* doc) {
  const std::string qualified = std::string("orbenza.") + name;
  // Python requires a dotted name here and takes the part before the dot as the type's module. The
  // call returns a new reference, which is why it is stolen below.
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
  if (type == nullptr) throw py::error_already_set();
  module.attr(name) = py::reinterpret_steal<py::object>(type);
}

}  // namespace

void BindErrors(py::module_& module) {
  AddType(module, "IoError", PyExc_OSError,
          "A file could not be read or written; the message names the file.");
  AddType(module, "ConversionError", PyExc_ValueError, "Text that is not a number.");
  AddType(module, "TableError", PyExc_ValueError,
          "A configuration table (CSV) that cannot be read; the message gives line and column.");
  AddType(module, "FloatingPointError", PyExc_FloatingPointError,
          "An arithmetic fault of the physics (division by zero, invalid operation, overflow).\n"
          "Attributes: fault (its name), step (the step that faulted, or None), result (what a\n"
          "run recorded up to the last complete step, or None).");
  // An exception that matches no handler leaves the translator, and pybind11 passes it to the next
  // one.
  py::register_exception_translator([](std::exception_ptr error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const IoError& e) {
      SetError("IoError", e.what());
    } catch (const ConversionError& e) {
      SetError("ConversionError", e.what());
    } catch (const exchange::TableError& e) {
      SetError("TableError", e.what());
    } catch (const FloatingPointError& e) {
      // RaiseFault throws, but a translator has to end with the Python error set, so the error is
      // caught and restored.
      try {
        RaiseFault(e.what(), std::nullopt, py::none());
      } catch (py::error_already_set& raised) {
        raised.restore();
      }
    }
  });
}

void RaiseFault(const std::string& fault, std::optional<std::int64_t> step, py::object result,
                const std::string& message) {
  py::object type = ModuleAttribute("FloatingPointError");
  // A given message wins; otherwise step 12 with fault "overflow" gives "step 12: overflow".
  const std::string text =
      !message.empty() ? message : step ? "step " + std::to_string(*step) + ": " + fault : fault;
  py::object error = type(text);
  error.attr("fault") = fault;
  error.attr("step") = step ? py::object(py::int_(*step)) : py::object(py::none());
  error.attr("result") = result;
  PyErr_SetObject(type.ptr(), error.ptr());
  // The constructor takes over the pending Python error, so it has to be set first.
  throw py::error_already_set();
}

}  // namespace orbenza::python

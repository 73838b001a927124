#pragma once
// Errors that end a command and are shown to the user in a message box.

#include <stdexcept>
#include <string>

namespace orbenza {

// A failed file operation. The message names the file, e.g.
// "File not found: /home/u/ring.orbz", "Access denied: ...",
// "Read beyond end of file: ...", "Disk full: ...".
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that is not a number: "'abc' is not a valid floating point value",
// "'x' is not a valid integer value".
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An arithmetic fault of the physics: "Floating point division by zero",
// "Invalid floating point operation", "Floating point overflow".
class FloatingPointError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orbenza

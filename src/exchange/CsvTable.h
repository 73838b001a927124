#pragma once
// The slot table as CSV text. One header line
//   slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz
// then one row per slot; numbers in exact text with '.' (FormatExact,
// state/NumberText.h), `present` the flag byte 0..255 (0: no particle; the
// program itself writes 1 for a particle).
// Lines starting with '#' are comments; "# Dt=V", "# AnnDistance=V" and
// "# AnnEnabled=B" carry the three global parameters. Empty lines are skipped,
// CR LF line ends are accepted and spaces around a field are ignored.

#include <stdexcept>
#include <string>
#include <string_view>

#include "state/SimulationState.h"

namespace orbenza::exchange {

inline constexpr std::string_view kTableHeader = "slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz";

// Content that does not form a table: "ring.csv: line 4, column 3: ...".
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The three comment lines of the globals, the header and all 60 slots, present
// or not, with the values they hold.
std::string FormatTable(const SimulationState& state);

// Reads `text` (named `name` in messages) into state.Table for the slots it
// lists and into Dt, AnnDistance, AnnEnabled for the comment lines it has; the
// caller fills what the text leaves out beforehand. Throws TableError for a
// missing header, a wrong number of fields, a bad number, a slot outside 1..60
// or a repeated slot.
void ParseTable(std::string_view text, const std::string& name, SimulationState& state);

}  // namespace orbenza::exchange

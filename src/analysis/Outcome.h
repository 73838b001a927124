#pragma once
// A quantity of the analysis: its value, or the fault that stopped its
// evaluation, or neither when it does not apply (a centre of mass with no slot
// present). No value is ever made up for a failed evaluation.

#include <optional>
#include <string>
#include <utility>

namespace orbenza::analysis {

template <typename T>
struct Outcome {
  std::optional<T> Value;
  // The fault's message as a run reports it ("Floating point division by
  // zero", ...); empty when there was none.
  std::string Fault;

  static Outcome Of(T value) { return Outcome{std::move(value), {}}; }
  static Outcome Failed(std::string fault) { return Outcome{std::nullopt, std::move(fault)}; }
  static Outcome NotApplicable() { return Outcome{}; }

  bool Ok() const { return Value.has_value(); }
};

}  // namespace orbenza::analysis

/*
 * Writes a pair law as CSV text, either sampled at each distance of a grid or as the equilibria
 * found on it. Faults do not throw: they go to the caller through `fault`.
 */
#include "exchange/LawText.h"

#include "analysis/Equilibria.h"
#include "state/NumberText.h"

namespace orbenza::exchange {

namespace {

std::string Cell(const analysis::Outcome<Extended>& v) {
  return v.Ok() ? FormatExact(*v.Value, '.') : v.Fault;
}

}  // namespace

std::string LawTable(analysis::PairLaw& law, const std::vector<Extended>& grid,
                     std::optional<std::string>& fault) {
  std::string text = "r,interaction,potential\n";
  for (Extended r : grid) {
    const analysis::Outcome<Extended> f = law.Interaction(r);
    const analysis::Outcome<Extended> u = law.Potential(r);
    // Only the first fault is kept, so `fault` must come in empty. If both quantities fail at r,
    // the interaction's fault is reported. The rows go on after a fault.
    if (!fault && !(f.Ok() && u.Ok())) fault = "r=" + FormatExact(r, '.') + ": " + (f.Ok() ? u : f).Fault;
    text += FormatExact(r, '.') + ',' + Cell(f) + ',' + Cell(u) + '\n';
  }
  return text;
}

std::string ZerosTable(analysis::PairLaw& law, const std::vector<Extended>& grid,
                       std::optional<std::string>& fault) {
  const analysis::EquilibriumSearch search = analysis::FindEquilibria(law, grid);
  // Equilibria found before the fault are still written below.
  if (search.FaultAt) fault = "r=" + FormatExact(*search.FaultAt, '.') + ": " + search.Fault;
  std::string text = "r,kind\n";
  for (const analysis::Equilibrium& e : search.Found)
    text += FormatExact(e.R, '.') + ',' + analysis::KindName(e.Kind) + '\n';
  return text;
}

}  // namespace orbenza::exchange

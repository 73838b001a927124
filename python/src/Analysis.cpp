/*
 * Turns Python arguments into the analysis library's grids and setups, runs the calculation and
 * hands the results back as numpy data or as objects built by the Python module orbenza._results.
 * The two law functions share one path: SetupFrom reads the words and parameters of the pair, the
 * compute function converts the distances and evaluates them, and equally long columns go to
 * `structured`. Diagnostics starts from a Configuration instead and merges the settings given with
 * those kept in it. Nothing is stored here between calls.
 */
#include "Analysis.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>

#include "Configuration.h"
#include "DiagnosticsTable.h"
#include "Errors.h"
#include "Numbers.h"
#include "RunSettingsArgs.h"
#include "Simulation.h"
#include "analysis/Equilibria.h"
#include "state/NumberText.h"

namespace orbenza::python {

namespace {

constexpr std::int64_t kMaxPoints = 10'000'000;  // as orbenza-cli law --points

// The import runs on each call and, after the first, finds the module in sys.modules, so no Python
// object has to live in a C++ static.
py::object Tables() { return py::module_::import("orbenza._results"); }

// The match is exact, case included: "Same" raises ValueError just as an unknown word does.
analysis::Parity ParityFrom(const std::string& text) {
  if (text == "same") return analysis::Parity::Same;
  if (text == "opposite") return analysis::Parity::Opposite;
  throw py::value_error("parity must be same or opposite, not '" + text + "'");
}

analysis::Spacing SpacingFrom(const std::string& text) {
  if (text == "linear") return analysis::Spacing::Linear;
  if (text == "log") return analysis::Spacing::Log;
  throw py::value_error("spacing must be linear or log, not '" + text + "'");
}

// Formula, mode and omit go through the reader used for run settings, which fills a StepSettings;
// the two strings are wrapped as Python objects because it takes handles. Only the Formula part of
// the result is kept, so the other step settings have no say in the law.
analysis::LawSetup SetupFrom(const std::string& formula, const std::string& mode,
                             const std::string& parity, py::handle omit, py::handle A,
                             py::handle B, py::handle C, py::handle D, py::handle F) {
  analysis::LawSetup setup;
  StepSettings settings;
  ReadSettingFrom(exchange::RunSetting::Formula, py::str(formula), settings);
  ReadSettingFrom(exchange::RunSetting::Mode, py::str(mode), settings);
  ReadSettingFrom(exchange::RunSetting::Omit, omit, settings);
  setup.Settings = settings.Formula;
  setup.PairParity = ParityFrom(parity);
  // The values are matched by position, so this order must follow the field order of Acting.
  setup.Acting = {ExtendedFrom(A, "A"), ExtendedFrom(B, "B"), ExtendedFrom(C, "C"),
                  ExtendedFrom(D, "D"), ExtendedFrom(F, "F")};
  return setup;
}

py::array_t<long double> Distances(py::handle start, py::handle stop, std::int64_t points,
                                   const std::string& spacingName) {
  const Extended from = ExtendedFrom(start, "start");
  const Extended to = ExtendedFrom(stop, "stop");
  const analysis::Spacing spacing = SpacingFrom(spacingName);
  // The upper bound also keeps the narrowing to int below lossless: 10,000,000 fits in 32 bits.
  if (points < 1 || points > kMaxPoints)
    throw py::value_error("points must be 1.." + std::to_string(kMaxPoints));
  // Written as negations so that NaN is refused too: every comparison with NaN is false, and the
  // `!` turns that into an error. An infinite start passes here but fails the next check, because
  // stop is finite by then.
  if (!(from >= 0) || !(to < std::numeric_limits<Extended>::infinity()))
    throw py::value_error("start and stop must be distances from 0 up, finite");
  if (from > to) throw py::value_error("start must not be beyond stop");
  // Even spacing in ln r has no first point at 0, where the logarithm has no finite value.
  if (spacing == analysis::Spacing::Log && from == 0)
    throw py::value_error("log spacing needs start above 0");
  return ToLongDoubleArray(analysis::DistanceGrid(from, to, static_cast<int>(points), spacing));
}

// NaN holds the place of a missing value, so that the number columns stay as long as the fault
// columns.
Extended ValueOrNan(const analysis::Outcome<Extended>& v) {
  return v.Value.value_or(std::numeric_limits<Extended>::quiet_NaN());
}

py::object Law(py::handle distances, const analysis::LawSetup& setup) {
  const std::vector<Extended> grid = ExtendedValuesFrom(distances, "r");
  std::vector<Extended> interaction, potential;
  std::vector<std::string> interactionFaults, potentialFaults;
  {
    analysis::PairLaw law(setup);
    // Each distance adds one entry to all four vectors, fault or not, so row k of every column
    // belongs to grid[k]. If only the second of three interactions faults, its column reads f0,
    // NaN, f2 and the potentials are unaffected.
    for (Extended r : grid) {
      const analysis::Outcome<Extended> f = law.Interaction(r);
      const analysis::Outcome<Extended> u = law.Potential(r);
      interaction.push_back(ValueOrNan(f));
      potential.push_back(ValueOrNan(u));
      interactionFaults.push_back(f.Fault);
      potentialFaults.push_back(u.Fault);
    }
  }
  py::dict columns;
  columns["r"] = ToLongDoubleArray(grid);
  columns["interaction"] = ToLongDoubleArray(interaction);
  columns["potential"] = ToLongDoubleArray(potential);
  columns["interaction_fault"] = py::cast(interactionFaults);
  columns["potential_fault"] = py::cast(potentialFaults);
  return Tables().attr("structured")(columns);
}

py::object Equilibria(py::handle distances, const analysis::LawSetup& setup) {
  const std::vector<Extended> grid = ExtendedValuesFrom(distances, "r");
  // The search works between neighbours, so equal distances are refused as well: 1, 2, 2 fails at
  // k = 2. Starting at 1 lets an empty grid or a single distance through, as neither has a pair to
  // compare.
  for (std::size_t k = 1; k < grid.size(); ++k)
    if (!(grid[k - 1] < grid[k])) throw py::value_error("r must ascend");
  analysis::PairLaw law(setup);
  const analysis::EquilibriumSearch search = analysis::FindEquilibria(law, grid);
  std::vector<Extended> r, below, above;
  std::vector<std::string> kinds;
  for (const analysis::Equilibrium& e : search.Found) {
    r.push_back(e.R);
    below.push_back(e.Below);
    above.push_back(e.Above);
    kinds.push_back(analysis::KindName(e.Kind));
  }
  py::dict columns;
  columns["r"] = ToLongDoubleArray(r);
  columns["below"] = ToLongDoubleArray(below);
  columns["above"] = ToLongDoubleArray(above);
  columns["kind"] = py::cast(kinds);
  py::object found = Tables().attr("structured")(columns);
  // The table is built before this test because the exception carries it: equilibria found below
  // the faulting distance still reach the caller.
  if (search.FaultAt)
    RaiseFault(search.Fault, std::nullopt, found,
               "r=" + FormatExact(*search.FaultAt, '.') + ": " + search.Fault);
  return found;
}

// Defines `name`(r, *, formula, mode, parity, omit, A..F), the arguments of
// `orbenza-cli law`, as `compute`(r, the pair's setup).
void DefineLawFunction(py::module_& module, const char* name,
                       py::object (*compute)(py::handle, const analysis::LawSetup&),
                       const char* doc) {
  // The lambda captures the function pointer by value, since it outlives this call. The py::arg
  // entries are matched to its parameters by position, so a new parameter needs its entry at the
  // same place; all after kw_only must be passed by name. Keeping the defaults here gives law and
  // equilibria the same pair when called with r alone.
  module.def(
      name,
      [compute](py::handle r, const std::string& formula, const std::string& mode,
                const std::string& parity, py::handle omit, py::handle A, py::handle B,
                py::handle C, py::handle D, py::handle F) {
        return compute(r, SetupFrom(formula, mode, parity, omit, A, B, C, D, F));
      },
      py::arg("r"), py::kw_only(), py::arg("formula") = "PES", py::arg("mode") = "taon",
      py::arg("parity") = "opposite", py::arg("omit") = py::tuple(), py::arg("A") = 1,
      py::arg("B") = 1, py::arg("C") = 5, py::arg("D") = 10, py::arg("F") = 15, doc);
}

}  // namespace

void BindAnalysis(py::module_& module) {
  module.def("distances", &Distances, py::arg("start"), py::arg("stop"), py::arg("points"),
             py::arg("spacing") = "linear",
             R"doc(`points` distances from `start` to `stop` (np.longdouble), as orbenza-cli law
--from --to --points --spacing makes them: linear, start + k (stop - start) / (points - 1),
or log, evenly spaced in ln r (start > 0). The last one is `stop` exactly.)doc");

  const char* lawDoc = R"doc(The law between two slots at the distances `r`: slot i at the origin, slot j at
(-r, 0, 0) with the acting parameters A to F, `parity` the parity of i - j ("same"
or "opposite"). A structured array with the columns of orbenza-cli law: r,
interaction (the x component of what j exerts on i, as the run computes it: positive
pushes apart), potential (U = -k A phi(r), so that the interaction is -dU/dr), and
interaction_fault, potential_fault: the fault that stopped the value ("" when none;
the value is then NaN).)doc";
  DefineLawFunction(module, "law", Law, lawDoc);

  const char* equilibriaDoc = R"doc(The equilibrium distances of the law (same arguments as law()) between the
ascending distances `r`: every sign change of the interaction between two of them,
refined by bisection to adjacent extended values. A structured array: r (of below
and above the one nearer to zero interaction), below, above, kind ("stable": pushes
apart below it and pulls together above it; or "unstable"). A fault at some r ends
the search there: FloatingPointError "r=R: FAULT" with what was found as `result`.)doc";
  DefineLawFunction(module, "equilibria", Equilibria, equilibriaDoc);

  module.def(
      "diagnostics",
      [](const Configuration& config, py::handle formula, py::handle mode, py::handle omit,
         py::handle cool, py::handle integrator) {
        // An argument left at None counts as not given, and ChooseFrom then looks to the settings
        // kept with the configuration.
        const StepSettings settings =
            ChooseFrom(GivenFrom(formula, mode, omit, cool, integrator), config.Kept).Settings;
        // The dict is unpacked into keyword arguments, so its keys must be parameter names of the
        // Python class Diagnostics.
        return Tables().attr("Diagnostics")(**DiagnosticsDict(config.State, settings));
      },
      py::arg("config"), py::kw_only(), py::arg("formula") = py::none(),
      py::arg("mode") = py::none(), py::arg("omit") = py::none(), py::arg("cool") = py::none(),
      py::arg("integrator") = py::none(),
      R"doc(The quantities of a configuration under a formula and mode, every mass 1 (the
settings as Simulation takes them: each one given, else from config.run_settings,
else E, gravon, no group omitted, no Cool): a
Diagnostics with kinetic, potential, total (np.longdouble), momentum,
angular_momentum (about the origin), centre_of_mass (np.longdouble arrays of 3),
min_distance and min_pair (the closest present slots), present, energy_conserved
and energy_conserved_reason. A quantity that a fault stopped is None and named in
`faults`; one that does not apply (a centre of mass with no slot) is None.)doc");
}

}  // namespace orbenza::python

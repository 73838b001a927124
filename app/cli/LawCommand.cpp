// law: the pair interaction and potential against distance, or the
// equilibrium distances, as a CSV table.
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "Command.h"
#include "FormulaOptions.h"
#include "analysis/Equilibria.h"
#include "exchange/LawText.h"
#include "exchange/OutputHeader.h"
#include "exchange/TextFiles.h"
#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// The largest row count --points accepts. It fits in an int, so narrowing the 64-bit result of
// ParseCount in ParseRequest loses nothing.
constexpr std::int64_t kMaxPoints = 10'000'000;

// j's parameters, each given by the option of its name (--A .. --F).
constexpr std::pair<const char*, Extended analysis::PairParameters::*> kParameters[] = {
    {"A", &analysis::PairParameters::A}, {"B", &analysis::PairParameters::B},
    {"C", &analysis::PairParameters::C}, {"D", &analysis::PairParameters::D},
    {"F", &analysis::PairParameters::F}};

// Tells a missing option from an empty one: without the option it throws, while "--from=" returns
// an empty string and leaves the complaint to the parser of that value.
std::string Required(const ParsedArgs& args, const std::string& name) {
  auto value = args.Value(name);
  if (!value) throw UsageError("missing --" + name);
  return *value;
}

// The match is exact, so "Same" or "s" ends in a UsageError; there is no fallback value.
analysis::Parity ParseParity(const std::string& text) {
  if (text == "same") return analysis::Parity::Same;
  if (text == "opposite") return analysis::Parity::Opposite;
  throw UsageError("--parity must be same or opposite, not '" + text + "'");
}

analysis::Spacing ParseSpacing(const std::string& text) {
  if (text == "linear") return analysis::Spacing::Linear;
  if (text == "log") return analysis::Spacing::Log;
  throw UsageError("--spacing must be linear or log, not '" + text + "'");
}

// The command line after parsing and checking: what PairLaw is built from, the distances to
// tabulate, and where and in which form the table goes.
struct LawRequest {
  analysis::LawSetup Setup;
  std::vector<Extended> Grid;
  bool Zeros = false;
  // Without a value the table goes to standard output.
  std::optional<std::string> Output;
};

// Turns the arguments into a LawRequest or throws UsageError. The range checks stand before the
// grid is built, so DistanceGrid is called with finite bounds, 0 <= from <= to, and with from > 0
// for log spacing.
LawRequest ParseRequest(const ParsedArgs& args) {
  if (!args.Positional().empty())
    throw UsageError("unexpected argument '" + args.Positional().front() + "'");
  LawRequest request;
  // A reference into the request: what is set through f lands in request.Setup, as it does through
  // p below.
  FormulaSettings& f = request.Setup.Settings;
  f.Formula = ParseFormula(Required(args, "formula"));
  f.TaonMode = ParseTaonMode(Required(args, "mode"));
  request.Setup.PairParity = ParseParity(Required(args, "parity"));
  if (auto v = args.Value("omit")) ParseOmit(*v, f);
  analysis::PairParameters& p = request.Setup.Acting;
  // An option that was not given leaves the default of PairParameters in place. The pointer to
  // member picks the field, so "--C 7" writes p.C. Values that are not finite are refused here,
  // unlike in the two range options below.
  for (auto [name, field] : kParameters)
    if (auto v = args.Value(name)) p.*field = ParseFiniteOption(*v, std::string("--") + name);
  // ParseValueOption lets "nan" and "inf" through for both bounds; the comparisons further down
  // turn them away with a message about distances.
  const Extended from = ParseValueOption(Required(args, "from"), "--from");
  const Extended to = ParseValueOption(Required(args, "to"), "--to");
  // ParseCount has already limited the number to 1 .. kMaxPoints, which is what makes the cast to
  // int lossless.
  const int points = static_cast<int>(ParseCount(Required(args, "points"), 1, kMaxPoints, "--points"));
  const analysis::Spacing spacing =
      args.Value("spacing") ? ParseSpacing(*args.Value("spacing")) : analysis::Spacing::Linear;
  // The negated form matters for NaN: NaN >= 0 is false, so !(from >= 0) throws, whereas from < 0
  // would let it pass. An infinite --from gets through this line but is caught by the next one,
  // since --to is finite by then.
  if (!(from >= 0) || !(to < std::numeric_limits<Extended>::infinity()))
    throw UsageError("--from and --to must be distances from 0 up, finite");
  if (from > to) throw UsageError("--from must not be beyond --to");
  // Even steps in ln r have no starting point at r = 0, because the logarithm has no finite value
  // there. Linear spacing may start at 0.
  if (spacing == analysis::Spacing::Log && from == 0)
    throw UsageError("--spacing log needs --from above 0");
  request.Grid = analysis::DistanceGrid(from, to, points, spacing);
  request.Zeros = args.Has("zeros");
  request.Output = args.Value("output");
  return request;
}

// Parses, computes the whole table in memory, writes it, and then decides the exit code. An
// exception thrown while parsing or computing leaves the output file as it was.
int ExecuteLaw(const ParsedArgs& args) {
  const LawRequest request = ParseRequest(args);
  analysis::PairLaw law(request.Setup);
  // Filled in by whichever table function runs. It stays empty when no distance faults, and that
  // decides the exit code below.
  std::optional<std::string> fault;
  const std::string text =
      exchange::CsvHeaderLine(exchange::LawOrigin(request.Setup.Settings)) +
      (request.Zeros ? exchange::ZerosTable(law, request.Grid, fault)
                     : exchange::LawTable(law, request.Grid, fault));
  // Chosen by the presence of the option, after the text is complete; both branches write the same
  // bytes.
  if (request.Output) {
    file_io::ReplaceFile(*request.Output, text);
  } else {
    exchange::WriteStandardOutput(text);
  }
  // Looked at after the write, so a fault at one distance does not cost the user the rest of the
  // table. The message goes to standard error and keeps a table on standard output parseable.
  if (fault) {
    std::cerr << "orbenza-cli: " << *fault << std::endl;
    return kExitFault;
  }
  return kExitSuccess;
}

// Builds the option table that ParseOptions checks against. A name missing here would be refused
// as unknown before ParseRequest could ask for it.
std::vector<OptionDef> LawOptions() {
  std::vector<OptionDef> defs{{"formula", 'f', true}, {"mode", 'm', true}, {"parity", 0, true}};
  // Taken from kParameters, the table ParseRequest walks too, so a parameter added there is both
  // accepted and stored.
  for (auto [name, field] : kParameters) defs.push_back({name, 0, true});
  for (const char* name : {"omit", "from", "to", "points", "spacing"}) defs.push_back({name, 0, true});
  defs.insert(defs.end(), {{"zeros", 0, false}, {"output", 'o', true}});
  return defs;
}

}  // namespace

// The static local is built at the first call, and the returned reference stays valid until the
// program ends.
const Command& LawCommand() {
  static const Command command{
      "law",
      "orbenza-cli law -f E|PE|PES -m gravon|taon --parity same|opposite\n"
      "                    --from R0 --to R1 --points N [options]",
      "Writes the law between two slots against their distance r as a CSV table:\n"
      "the line '# orbenza VERSION: formula=... mode=... omit=none|GROUPS', then\n"
      "r,interaction,potential. The interaction is what the run computes for slot i\n"
      "at the origin and slot j at (-r, 0, 0): the x component of what j exerts on i,\n"
      "with j's parameters; positive pushes the pair apart, negative pulls it together.\n"
      "The potential is U(r) = -k A phi(r), so that the interaction is -dU/dr (k: the\n"
      "pair sign, -1 except for the same parity in taon mode, +1; phi: the formula's\n"
      "radial function; see the help on the laws). Numbers are the shortest text\n"
      "that reads back as the same extended value, with '.'.\n\n"
      "  -f, --formula E|PE|PES  interaction formula\n"
      "  -m, --mode gravon|taon  particle mode\n"
      "      --parity same|opposite\n"
      "                          parity of i - j\n"
      "      --A a --B b --C c --D d --F f\n"
      "                          j's parameters (default A 1, B 1, C 5, D 10, F 15)\n"
      "      --omit GROUPS       PES groups switched off: a comma list of 1+6, 2, 3-5\n"
      "      --from R0 --to R1   the range of r, 0 <= R0 <= R1\n"
      "      --points N          rows: r = R0 + k (R1 - R0) / (N - 1), k = 0 .. N-1\n"
      "      --spacing linear|log\n"
      "                          log: r evenly spaced in ln r (R0 > 0); default linear\n"
      "      --zeros             write r,kind instead: every distance in the range where\n"
      "                          the interaction changes sign between two rows, refined\n"
      "                          to adjacent extended values; kind stable (pushes apart\n"
      "                          below, pulls together above) or unstable\n"
      "  -o, --output FILE.csv   write the table to FILE instead of standard output\n\n"
      "A floating-point fault at some r puts the fault's name in that row's cells\n"
      "(with --zeros: no sign change is looked for across that r); the table is\n"
      "completed and the exit code is 3, with the first fault on standard error.\n",
      LawOptions(),
      ExecuteLaw};
  return command;
}

}  // namespace orbenza::cli

/*
 * Builds the rich text that explains the pair laws, the mode signs, the group switches, the
 * potential and the time step. Most of it is fixed HTML, but two passages are calculated while the
 * text is put together: a search over the pair law supplies the equilibrium distance, and three
 * short simulations supply the rows of the energy error table. Both helpers return fragments that
 * fit into markup opened and closed by the fixed text around them. Nothing is kept between calls,
 * so each call repeats the search and the simulations.
 */
#include "ui/LawsHelp.h"

#include "analysis/Equilibria.h"
#include "analysis/StepError.h"
#include "state/NumberText.h"

namespace orbenza {

namespace {

// The stable distance of two slots of opposite parity under PES in gravon
// mode at A 1, B 1, C 5, D 10, F 15, or "about 0.9965" if none were found.
QString DefaultBondLength() {
  // Only the formula is set here. The mode, the group switches and A to F stay at the defaults of
  // LawSetup, so the page's sentence "at A 1, B 1, C 5, D 10, F 15" holds only as long as those
  // defaults do.
  analysis::LawSetup setup;
  setup.Settings.Formula = FormulaKind::PES;
  analysis::PairLaw law(setup);
  // The range takes in B's equilibrium and leaves out the other terms: term 1 acts near 0.21, and
  // those of C, D and F lie near 5, 10 and 15. With both ends counted, 61 points over a span of
  // 0.6 stand 0.01 apart, so 0.9965 falls between the points 0.99 and 1.00. A different default B
  // would move the equilibrium and could put it outside this range.
  const analysis::EquilibriumSearch search =
      analysis::FindEquilibria(law, analysis::DistanceGrid(0.5L, 1.1L, 61, analysis::Spacing::Linear));
  // Other kinds of equilibrium are passed over, because the page goes on to say that the pair is
  // pushed apart when closer and pulled together when farther out, which is true of a stable one
  // only. The first stable entry in the search's order is taken.
  for (const analysis::Equilibrium& e : search.Found)
    if (e.Kind == analysis::EquilibriumKind::Stable)
      return QString::fromStdString(FormatNumber(e.R, '.'));
  // Reached when the search lists no stable distance. The wording still reads on from "r = " in
  // the page, so the sentence stays whole.
  return QStringLiteral("about 0.9965");
}

// The rows of the table of the energy error against Dt: the eccentric pair
// under E in gravon mode over t = 10, at three time steps.
QString StepErrorRows() {
  QString rows;
  // Each step count is chosen so that dt times steps is 10: 0.02 x 500, 0.01 x 1000 and 0.005 x
  // 2000. The page states that time in fixed text, so a changed pair must keep the product. Dt
  // halves from row to row to let the reader see the error halve too. The L suffix keeps the
  // values in extended precision, and all three pairs need it, since a braced list in a range-for
  // must have elements of one type.
  for (const auto& [dt, steps] : {std::pair{0.02L, 500}, std::pair{0.01L, 1000},
                                  std::pair{0.005L, 2000}}) {
    // A new pair is made for every row, so no run starts from where the last one ended. The
    // default StepSettings have to stand for formula E, gravon mode and Cool clear, as the page
    // describes the run in those terms.
    const analysis::Outcome<Extended> error =
        analysis::MaxRelativeEnergyError(analysis::EccentricPair(dt), StepSettings{}, steps);
    // The value is read only when the run succeeded; otherwise the fault's text takes its cell and
    // the other rows are unaffected. QString::number has no long double overload, hence the cast,
    // and one decimal in exponent form is enough to compare rows: 0.0123 would show as 1.2e-02.
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(QString::fromStdString(FormatNumber(dt, '.')))
                .arg(steps)
                .arg(error.Ok() ? QString::number(static_cast<double>(*error.Value), 'e', 1)
                                : QString::fromStdString(error.Fault));
  }
  // These are bare rows of three cells. The caller supplies the table tags and the three headings,
  // so a column added here needs a heading there.
  return rows;
}

}  // namespace

// The first literal breaks off after "r = " inside an open paragraph and the second starts with a
// colon, so the distance between them must be inline text without block tags. In the same way the
// second literal ends inside an open table, which the third one closes after the rows.
QString LawsHelpText() {
  // The formulas are typed in by hand and do not follow the analysis library, so a change to a law
  // must be repeated here, in both its interaction and its radial function. The two can be checked
  // against each other: for E, the derivative of exp(-B/r) is B/r^2 times exp(-B/r), which gives
  // the interaction listed. For PES with P = 1 and r = 0.9965, p is about 1.0254 and w about
  // 0.849; the two parts of the bracket in G are then both about 8.1 and cancel, which is the bond
  // distance.
  return QStringLiteral(
             "<h3>The interaction laws</h3>"
             "<p>Every step, each present slot <i>i</i> is accelerated by the sum of what "
             "every other present slot <i>j</i> exerts on it (every mass is 1). For the "
             "pair, <i>r</i> is their distance, <i>d</i> the difference of <i>i</i>'s "
             "coordinate and <i>j</i>'s along the axis, and <i>k</i> the pair sign. Only "
             "<i>j</i>'s parameters enter what <i>j</i> exerts on <i>i</i>.</p>"
             "<h4>The formulas</h4>"
             "<p><b>E</b>: &nbsp; <i>k</i>&middot;(<i>d</i>/<i>r</i>)&middot;<i>r</i><sup>&minus;2</sup>"
             "&middot;<i>A</i>&middot;<i>B</i>&middot;e<sup>&minus;<i>B</i>/<i>r</i></sup></p>"
             "<p><b>PE</b>: &nbsp; &minus;<i>k</i>&middot;(<i>d</i>/<i>r</i>)&middot;<i>r</i><sup>&minus;2</sup>"
             "&middot;<i>A</i>&middot;<i>B</i>&middot;<i>r</i><sup><i>B</i>/<i>r</i></sup>"
             "&middot;(1 &minus; ln <i>r</i>)</p>"
             "<p><b>PES</b>: &nbsp; <i>k</i>&middot;(<i>d</i>/<i>r</i>)&middot;<i>A</i>&middot;"
             "(<i>T</i><sub>1</sub> + <i>T</i><sub>2</sub> + <i>T</i><sub>3</sub>), with "
             "<i>s</i> = 4.725&nbsp;<i>r</i>, <i>q</i> = 0.09&nbsp;<i>r</i> and <i>S</i> the "
             "mode sign (+1 taons, &minus;1 gravons):</p><ul>"
             "<li><i>T</i><sub>1</sub> = &minus;<i>S</i>&middot;4.725&middot;<i>s</i><sup>18</sup>"
             "&middot;(19 ln <i>s</i> + 1)&middot;<i>s</i><sup>&minus;<i>s</i><sup>19</sup></sup>"
             " &minus; 10<sup>&minus;14</sup>&middot;125&middot;0.09&middot;75&middot;"
             "<i>q</i><sup>&minus;2</sup>&middot;(1 &minus; ln <i>q</i>)&middot;"
             "<i>q</i><sup>75/<i>q</i></sup> &nbsp; (group (1+6)')</li>"
             "<li><i>T</i><sub>2</sub> = &minus;<i>G</i>(<i>B</i>) &nbsp; (group (2)')</li>"
             "<li><i>T</i><sub>3</sub> = &minus;<i>G</i>(<i>C</i>) &minus; <i>G</i>(<i>D</i>) "
             "&minus; <i>G</i>(<i>F</i>) &nbsp; (group (3-:-5)')</li>"
             "<li><i>G</i>(<i>P</i>) = <i>p</i><sup><i>e</i></sup>&middot;[(1 &minus; ln <i>p</i>)"
             "&middot;<i>w</i>&middot;<i>r</i><sup>&minus;2</sup>&middot;(0.1029/<i>P</i>)"
             "<sup>&minus;1</sup> &minus; ln <i>p</i>&middot;<i>p</i><sup>18</sup>&middot;"
             "(205.8/<i>P</i>)], where <i>p</i> = (1.029/<i>P</i>)&middot;<i>r</i>, "
             "<i>w</i> = 2.5 &minus; <i>p</i><sup>20</sup> and <i>e</i> = "
             "<i>w</i>/((0.1029/<i>P</i>)&middot;<i>r</i>).</li></ul>"
             "<p>A power <i>a</i><sup><i>b</i></sup> is computed as exp(<i>b</i>&middot;ln "
             "<i>a</i>), in 80-bit extended precision.</p>"
             "<h4>The parameters A to F</h4><ul>"
             "<li><b>A</b>: the strength of the particle; everything it exerts is "
             "proportional to it.</li>"
             "<li><b>B</b>: under E and PE the range, how fast the interaction changes "
             "with <i>r</i>. Under PES, B, <b>C</b>, <b>D</b> and <b>F</b> each place a "
             "term of one shape, which depends on <i>r</i>/<i>P</i> only, near <i>r</i> "
             "&asymp; <i>P</i>: two gravons are pushed apart just inside it and pulled "
             "together just outside. B's term is the bond (0.9965 at B = 1); those of C, D "
             "and F lie farther out at the defaults 5, 10 and 15. E and PE do not use C, D, "
             "F.</li></ul>"
             "<h4>Signs and modes</h4>"
             "<p>A positive interaction pushes the pair apart, a negative one pulls it "
             "together. <b>Gravoscope</b> (gravons): <i>k</i> = &minus;1 for every pair. "
             "<b>Taoscope</b> (taons): <i>k</i> = +1 for slots of the same parity (both odd "
             "or both even) and &minus;1 for opposite parity, so taons of equal parity "
             "feel the opposite of what gravons feel. In gravon mode E always pulls, and "
             "PE pushes closer than <i>r</i> = e and pulls farther out.</p>"
             "<h4>Group switches (PES only)</h4>"
             "<p>A ticked box removes its group: <b>(1+6)'</b> removes <i>T</i><sub>1</sub>: "
             "term 1, which acts near <i>r</i> = 0.21 (for gravons a push inside, a "
             "strong pull just outside; its sign also follows the mode through <i>S</i>), "
             "and term 6, which acts at long range, about <i>r</i> = 10 to 50; "
             "<b>(2)'</b> removes <i>T</i><sub>2</sub>, the term of B; <b>(3-:-5)'</b> "
             "removes <i>T</i><sub>3</sub>, the terms of C, D and F. With all three ticked "
             "nothing interacts.</p>"
             "<h4>Radial functions and the potential</h4>"
             "<p>Each formula is <i>k</i>&middot;(<i>d</i>/<i>r</i>)&middot;<i>A</i> times the "
             "derivative of a radial function &phi;(<i>r</i>):</p><ul>"
             "<li>E: &phi; = e<sup>&minus;<i>B</i>/<i>r</i></sup></li>"
             "<li>PE: &phi; = &minus;<i>r</i><sup><i>B</i>/<i>r</i></sup></li>"
             "<li>PES: &phi; = <i>S</i>&middot;<i>s</i><sup>&minus;<i>s</i><sup>19</sup></sup> "
             "&minus; 125&middot;10<sup>&minus;14</sup>&middot;<i>q</i><sup>75/<i>q</i></sup> "
             "&minus; <i>g</i>(<i>B</i>) &minus; <i>g</i>(<i>C</i>) &minus; <i>g</i>(<i>D</i>) "
             "&minus; <i>g</i>(<i>F</i>), with <i>g</i>(<i>P</i>) = <i>p</i><sup><i>e</i></sup> "
             "as above; switched-off groups are left out.</li></ul>"
             "<p>The pair potential is <i>U</i>(<i>r</i>) = &minus;<i>k</i>&middot;<i>A</i>"
             "&middot;&phi;(<i>r</i>), so the interaction is &minus;d<i>U</i>/d<i>r</i>. The "
             "energy of a configuration is the kinetic energy &frac12;&Sigma;|<i>u</i>|"
             "<sup>2</sup> plus the sum of <i>U</i> over the pairs (for slots with different "
             "parameters, the mean of the two one-sided values). It is conserved, up to "
             "the error of the time step, when every present slot has the same parameters "
             "and Cool is clear.</p>"
             "<h4>Equilibrium distance</h4>"
             "<p>Under PES in gravon mode, at A 1, B 1, C 5, D 10, F 15, two particles "
             "are in stable equilibrium at <i>r</i> = ") +
         DefaultBondLength() +
         QStringLiteral(
             ": closer they are pushed apart, farther out pulled together. This is the "
             "bond length of the crystal and settle examples. The batch program lists "
             "the equilibria of any setting: <tt>orbenza-cli law ... --zeros</tt>.</p>"
             "<h4>The step, its error and the units</h4>"
             "<p>A step first changes the velocity of every present slot by the "
             "interaction at the positions of the start of the step, <i>u</i> &larr; "
             "<i>c</i>&middot;(<i>u</i> + <i>a</i>&middot;Dt), and then moves it with the new "
             "velocity, <i>x</i> &larr; <i>x</i> + <i>u</i>&middot;Dt: the semi-implicit "
             "Euler method, of first order. Cool makes <i>c</i> 0.99, a factor per step "
             "whatever Dt is (1 when clear). The energy error of a run therefore grows in "
             "proportion to Dt: halving Dt halves it. For an eccentric bound pair under E "
             "in gravon mode (slots 1 and 2 with A = B = 1 at <i>x</i> = &minus;0.5 and "
             "+0.5, moving at &minus;0.3 and +0.3 along <i>y</i>) over the time 10, the "
             "largest relative energy error |(<i>E</i> &minus; <i>E</i><sub>0</sub>)/"
             "<i>E</i><sub>0</sub>| is:</p>"
             "<table border=\"1\" cellpadding=\"3\"><tr><th>Dt</th><th>steps</th>"
             "<th>largest relative error</th></tr>") +
         StepErrorRows() +
         QStringLiteral(
             "</table>"
             "<p>All quantities are in the model's own units: positions, velocities, "
             "times (the time is the step count times Dt), the parameters A to F and the "
             "energies have no physical unit, and every mass is 1.</p>");
}

}  // namespace orbenza

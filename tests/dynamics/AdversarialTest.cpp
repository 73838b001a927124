// The fast step against the literal evaluation on hostile configurations:
// distances at and around the edges where the fast step leaves terms out or
// takes a power as zero, extreme and subnormal parameters, large coordinates
// with small differences, every formula, mode, group switch and thread count.
// Values must agree bit for bit, and a fault must come at the same step with a
// message naming a kind the literal evaluation raised (the only kind, when it
// raised one). The seed is printed on failure; ORBENZA_FUZZ_SEED picks another.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Slots.h"
#include "dynamics/FaultFlags.h"
#include "dynamics/StepEngine.h"
#include "state/Errors.h"
#include "support/LiteralReference.h"

namespace orbenza {
namespace {

// The largest r in [lo, hi] at which `nonZero` holds, `nonZero(lo)` true and
// `nonZero(hi)` false: the edge where a power underflows to zero.
template <typename Fn>
Extended Edge(Extended lo, Extended hi, Fn nonZero) {
  // Bisection that keeps nonZero true at lo and false at hi. Nothing requires lo < hi: with the
  // bounds swapped the result is the smallest r at which nonZero holds.
  for (int n = 0; n < 200; ++n) {
    const Extended mid = lo + (hi - lo) / 2;
    // When the midpoint rounds to one of the ends, the two are neighbouring values and lo is the
    // exact edge.
    if (mid == lo || mid == hi) break;
    (nonZero(mid) ? lo : hi) = mid;
  }
  return lo;
}

// r where s^(-(s^19)), s = 4.725 r, stops being representable.
Extended FirstProductEdge() {
  // At r = 0.2, s is 0.945 and the power is close to 1; at r = 0.5, s is about 2.36 and s^19 about
  // 1e7, so the power underflows to zero.
  return Edge(0.2L, 0.5L, [](Extended r) {
    const Extended s = 4.725L * r;
    return reference::Power(s, -reference::Power(s, 19)) != 0;
  });
}

// r where q^(75/q), q = 0.09 r, starts being representable.
Extended SecondProductEdge() {
  // The bounds run downwards because this power vanishes towards small r. At 0.5, q = 0.045 and
  // the power is near 1e-2245, still representable; at 0.1, q = 0.009 and it is zero.
  return Edge(0.5L, 0.1L, [](Extended r) {
    const Extended q = 0.09L * r;
    return reference::Power(q, reference::Power(q, -1) * 75) != 0;
  });
}

// r where p^e of G(P) starts being representable, for a parameter P.
Extended GPowerEdge(Extended P) {
  return Edge(1000 * P, 1e-6L * P, [P](Extended r) {
    const Extended p = (1.029L / P) * r;
    const Extended w = 2.5L - reference::Power(p, 20);
    const Extended e = reference::Power((0.1029L / P) * r, -1) * w;
    return reference::Power(p, e) != 0;
  });
}

// G(P) at r, as written.
Extended LiteralG(Extended P, Extended r) {
  using reference::Power;
  // For P = 1.029 and r = 1, p is 1 up to rounding, so both logarithms vanish, w = 2.5 - 1 = 1.5,
  // and the result is 1.5 / 0.1 = 15.
  const Extended p = (1.029L / P) * r;
  const Extended w = 2.5L - Power(p, 20);
  const Extended e = Power((0.1029L / P) * r, -1) * w;
  return Power(p, e) * ((1 - std::log(p)) * w * Power(r, -2) * Power(0.1029L / P, -1) -
                        std::log(p) * Power(p, 18) * (205.8L / P));
}

// Draws configurations, settings and choices from one generator, so a seed fixes the whole
// sequence. Adding, removing or reordering a draw changes everything drawn after it, and a seed
// noted from an earlier failure then no longer leads to the same configuration.
class Hostile {
 public:
  explicit Hostile(unsigned seed) : rng_(seed) {
    // Searching for the edges evaluates powers that underflow, and floating-point flags stay set
    // until cleared. They are cleared before and after, so that no later reading of the flags
    // picks up what the search raised.
    std::feclearexcept(FE_ALL_EXCEPT);
    firstEdge_ = FirstProductEdge();
    secondEdge_ = SecondProductEdge();
    std::feclearexcept(FE_ALL_EXCEPT);
  }

  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
  bool Chance(double p) { return Unit() < p; }
  // Gives 0 to n - 1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Uniform in the logarithm, so every decade gets the same share of the draws: between 1e-3 and
  // 1e4 each of the seven decades gets a seventh. Both bounds must be positive.
  Extended LogUniform(Extended lo, Extended hi) {
    const Extended a = std::log(lo), b = std::log(hi);
    return std::exp(a + (b - a) * static_cast<Extended>(Unit()));
  }
  // Moves x by up to `ulps` representable steps either way.
  Extended Nudge(Extended x, int ulps) {
    // For ulps = 3, Below(7) - 3 gives -3 to 3, and n then counts back to zero one step at a time.
    // The far bound passed to nextafter only sets the direction.
    for (int n = Below(2 * ulps + 1) - ulps; n != 0; n += n > 0 ? -1 : 1)
      x = std::nextafter(x, n > 0 ? 1e4000L : -1e4000L);
    return x;
  }
  // Half of the draws stay within three representable steps of x, the other half within 5e-5 of it
  // relative to its size, so an edge is tried both right at it and a little way off.
  Extended Near(Extended x) {
    return Chance(0.5) ? Nudge(x, 3) : x * (1 + static_cast<Extended>(Unit() - 0.5) * 1e-4L);
  }

  // Of twelve equally likely cases, one gives a zero or -1, one a tiny value, one a huge value and
  // two a usual default; the other seven give a moderate value between 1e-3 and 1e4.
  Extended Parameter() {
    switch (Below(12)) {
      case 0:
        // The list is of floating-point type so that -0.0 keeps its sign, which Configuration
        // looks at when it fills in defaults.
        return static_cast<Extended>(std::vector<double>{0, -1, -0.0}[Below(3)]);
      case 1:
        // 2^-16440 is subnormal, since the smallest normal extended value is 2^-16382.
        return std::vector<Extended>{0x1p-16440L, 1e-4930L, 1e-4000L, 1e-300L, 1e-20L}[Below(5)];
      case 2:
        return std::vector<Extended>{1e20L, 1e300L, 1e4000L, 1e4930L}[Below(4)];
      case 3:
      case 4:
        return std::vector<Extended>{1, 5, 10, 15}[Below(4)];
      default:
        return LogUniform(1e-3L, 1e4L);
    }
  }

  // A distance for a pair whose acting slot has parameter P.
  Extended Distance(Extended P) {
    // Cases 10 and above place the distance in proportion to P, which makes sense only for a
    // positive P of moderate size. For any other P the draw is limited to the first ten cases,
    // which do not use it.
    const bool sane = P > 1e-6L && P < 1e6L;
    switch (Below(sane ? 13 : 10)) {
      case 0:
        return Near(0.5L);
      case 1:
        return Near(1e100L);
      case 2:
        return Near(firstEdge_);
      case 3:
        return Near(secondEdge_);
      case 4:  // ln s = 0.7 in the group (1+6)'
        // With s = 4.725 r this is r = 2.01375 / 4.725, about 0.426.
        return Near(std::exp(0.7L) / 4.725L);
      case 5:
        return LogUniform(1e-4L, 1e120L);
      case 6:
        return LogUniform(0.25L, 40);
      case 7:
        // Half of the time the two slots share one point. A distance of 1e-300 survives only
        // beside a coordinate of zero; added to 1.5, say, it is rounded away and the slots
        // coincide as well.
        return Chance(0.5) ? 0 : std::vector<Extended>{1e-300L, 1e-4000L, 1e300L}[Below(3)];
      case 8:
        return Near(std::exp(1.0L));
      case 9:
        return LogUniform(0.4L, 3);
      case 10:  // p = 1
        return Near(P / 1.029L);
      case 11:  // w = 0
        // w = 2.5 - p^20 vanishes at p = 2.5^(1/20), about 1.0469, so r is about 1.0174 P.
        return Near(std::pow(2.5L, 0.05L) * P / 1.029L);
      default: {
        std::feclearexcept(FE_ALL_EXCEPT);
        const Extended edge = GPowerEdge(P);
        std::feclearexcept(FE_ALL_EXCEPT);
        return Near(edge);
      }
    }
  }

  // The origin for a configuration, drawn separately for each axis. An origin of zero keeps a
  // chosen distance exactly, while a large one rounds it.
  Extended Coordinate() {
    switch (Below(5)) {
      case 0:
        return 0;
      case 1:
        // Extended values near 1e18 are 1/16 apart, so a distance of 0.51 added here becomes 0.5.
        // The differences the step takes are then small and coarse beside the coordinates.
        return 1e18L + static_cast<Extended>(Below(1000));
      case 2:
        return -1e15L + 0.375L;
      default:
        return static_cast<Extended>(Unit() * 6 - 3);
    }
  }

  // Builds a state of two to five slots. The first one placed becomes the origin, and each later
  // one is put at a distance from it that Distance picks for one of its own parameters, so that
  // the pair lands at or near an edge.
  SimulationState Configuration() {
    SimulationState state = testing::EmptyState();
    const int slots = 2 + Below(4);
    const Extended ox = Coordinate(), oy = Coordinate(), oz = Coordinate();
    int first = 0;
    for (int placed = 0; placed < slots;) {
      // Numbers come from 1 to 8 and a taken one is drawn again. The loop ends because at most
      // five are needed, and the gaps left between them vary from one configuration to the next.
      const int i = 1 + Below(8);
      if (state.IsPresent(i)) continue;
      ++placed;
      Extended params[5];
      // Zero here mostly means that the default is still to be filled in. For the last four
      // parameters about 48% of the draws end up as the default this way, and about 12% stay zero
      // and go into the step as they are.
      for (Extended& v : params) v = Chance(0.6) ? 0 : Parameter();
      params[0] = Chance(0.7) ? 1 : params[0];
      const Extended defaults[5] = {1, 1, 5, 10, 15};
      // Only a positive zero is replaced. A -0.0 from Parameter is kept, so that the signed zero
      // reaches the step too.
      for (int k = 1; k < 5; ++k)
        if (params[k] == 0 && std::signbit(params[k]) == 0 && Chance(0.8)) params[k] = defaults[k];
      // Copies a value from the first slot now and then, so that exactly equal parameters occur
      // among differing ones. Slot numbers start at 1, so first == 0 means that nothing has been
      // placed yet.
      if (Chance(0.2) && first != 0) params[1 + Below(4)] = state.Table.C[first];
      if (first == 0) {
        testing::Place(state, i, ox, oy, oz, params[0], params[1], params[2], params[3], params[4]);
        first = i;
        continue;
      }
      // At a chosen distance from the first slot, along an axis or obliquely.
      const Extended r = Distance(params[1 + Below(4)]);
      Extended x = ox, y = oy, z = oz;
      switch (Below(4)) {
        case 0:
          x = ox + r;
          break;
        case 1:
          y = oy - r;
          break;
        case 2:
          z = oz + r;
          break;
        default:
          // 0.6 and 0.8 are the legs of a right triangle with hypotenuse 1, so the distance stays
          // r up to rounding: r = 5 gives the offsets 3 and -4.
          x = ox + r * 0.6L;
          y = oy - r * 0.8L;
          break;
      }
      testing::Place(state, i, x, y, z, params[0], params[1], params[2], params[3], params[4]);
      if (Chance(0.3))
        testing::SetVelocity(state, i, static_cast<Extended>(Unit() - 0.5),
                             static_cast<Extended>(Unit() - 0.5), 0);
    }
    // Zero, negative and extreme time steps take a sixth of the draws each; the other half are
    // ordinary ones between 1e-5 and 1e-2.
    switch (Below(6)) {
      case 0:
        state.Dt = 0;
        break;
      case 1:
        state.Dt = -0.001L;
        break;
      case 2:
        state.Dt = std::vector<Extended>{1e-300L, 1e3L, 1e2000L}[Below(3)];
        break;
      default:
        state.Dt = LogUniform(1e-5L, 1e-2L);
        break;
    }
    state.AnnEnabled = Chance(0.5) ? 1 : 0;
    // 0 and 1e101 stand at the two ends: one lies below every non-zero distance, the other above
    // the 1e100 that Distance aims at.
    state.AnnDistance = std::vector<Extended>{0.01L, 0.6L, 0, 1e101L}[Below(4)];
    return state;
  }

  StepSettings Settings() {
    StepSettings s;
    // PES gets most of the draws because the edges sought by Distance lie in its powers; the
    // remaining draws take the values 0 and 1 of the enumeration.
    s.Formula.Formula = Chance(0.6) ? FormulaKind::PES : static_cast<FormulaKind>(Below(2));
    s.Formula.TaonMode = Chance(0.5);
    s.Formula.Omit16 = Chance(0.3);
    s.Formula.Omit2 = Chance(0.3);
    s.Formula.Omit35 = Chance(0.3);
    s.Cool = Chance(0.5);
    return s;
  }

 private:
  std::mt19937 rng_;
  Extended firstEdge_ = 0, secondEdge_ = 0;
};

// Each message is followed by "; ", so a caller can look for a message with its semicolon. For a
// single kind the whole text is exactly that message and "; ", which Agree relies on.
std::string Kinds(int raised) {
  std::string kinds;
  for (int flag : {FE_DIVBYZERO, FE_INVALID, FE_OVERFLOW})
    if (raised & flag) kinds += std::string(FaultMessage(flag)) + "; ";
  return kinds;
}

// Compares every engine with the literal step for a few steps; false on the
// first disagreement.
bool Agree(const std::vector<std::unique_ptr<StepEngine>>& engines, const SimulationState& start,
           Hostile& random, int steps) {
  // The literal step and each engine advance copies of their own, with their own counters, so a
  // wrong result in one cannot leak into another.
  SimulationState literal = start;
  std::vector<SimulationState> states(engines.size(), start);
  std::int32_t literalCount = 0;
  std::vector<std::int32_t> counts(engines.size(), 0);
  StepSettings settings = random.Settings();
  // The public component, evaluated one operation at a time, against the literal law.
  for (int i = 1; i <= kSlotCount; ++i) {
    if (!start.IsPresent(i)) continue;
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      // The flags are sticky, so they are cleared right before the literal evaluation and read
      // right after it. What is read then belongs to this component alone.
      std::feclearexcept(FE_ALL_EXCEPT);
      const Extended expected = reference::InteractionComponent(start, i, axis, settings.Formula);
      const int raised = RaisedFaults();
      std::string message;
      Extended value = 0;
      try {
        value = InteractionComponent(start, i, axis, settings.Formula);
      } catch (const FloatingPointError& fault) {
        message = fault.what();
      }
      SCOPED_TRACE("component of slot " + std::to_string(i) + " axis " +
                   std::to_string(static_cast<int>(axis)));
      if (raised == 0) {
        EXPECT_EQ(message, "");
        EXPECT_TRUE(testing::SameBits(value, expected));
      } else {
        EXPECT_NE(message, "");
        // The literal evaluation may raise several kinds while the exception names one, so any of
        // the kinds raised is accepted.
        EXPECT_NE(Kinds(raised).find(message + ";"), std::string::npos) << message;
      }
      // Stops at the first disagreement; carrying on would report the same cause again for every
      // later component.
      if (::testing::Test::HasFailure()) return false;
    }
  }
  for (int step = 0; step < steps; ++step) {
    // Settings also change between steps of one run, so anything an engine carries over from a
    // step under other settings would show as a difference.
    if (random.Chance(0.3)) settings = random.Settings();
    SCOPED_TRACE("step " + std::to_string(step) + " formula " +
                 std::to_string(static_cast<int>(settings.Formula.Formula)) + " omit " +
                 std::to_string(settings.Formula.Omit16) + std::to_string(settings.Formula.Omit2) +
                 std::to_string(settings.Formula.Omit35) + " taon " +
                 std::to_string(settings.Formula.TaonMode) + " cool " +
                 std::to_string(settings.Cool));
    int literalRaised = 0;
    try {
      // On a fault the literal state stays as the step left it, and the comparison below covers
      // that state as well.
      reference::Step(literal, settings, literalCount);
    } catch (const reference::StepFault& fault) {
      literalRaised = fault.raised;
    }
    for (std::size_t e = 0; e < engines.size(); ++e) {
      SCOPED_TRACE("threads " + std::to_string(engines[e]->Threads()));
      std::string message;
      try {
        engines[e]->Step(states[e], settings, counts[e]);
      } catch (const FloatingPointError& fault) {
        message = fault.what();
      }
      if (literalRaised == 0) {
        EXPECT_EQ(message, "");
      } else {
        const std::string kinds = Kinds(literalRaised);
        EXPECT_NE(message, "");
        EXPECT_NE(kinds.find(message + ";"), std::string::npos) << message << " vs " << kinds;
        // Clearing the lowest set bit leaves zero only when a single kind was raised: 4 & 3 is 0,
        // but 12 & 11 is 8. With one kind there is no choice, and the message must be that one.
        if ((literalRaised & (literalRaised - 1)) == 0) {
          EXPECT_EQ(message + "; ", kinds);
        }
      }
      // Checked after a fault too: an engine that faults must leave the same dynamics behind as
      // the literal step.
      EXPECT_TRUE(testing::SameDynamics(states[e], literal));
      if (::testing::Test::HasFailure()) return false;
    }
    // A fault at which all agreed ends the run as a success; no step is taken from a faulted
    // state.
    if (literalRaised != 0) return true;
  }
  return true;
}

// The variable is read as a decimal number. Text that does not start with one gives the seed 0,
// not the fallback.
unsigned SeedOf(unsigned fallback) {
  const char* text = std::getenv("ORBENZA_FUZZ_SEED");
  return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(Adversarial, RandomisedEdgesAgreeWithTheLiteralStep) {
  std::vector<std::unique_ptr<StepEngine>> engines;
  // The engines serve all configurations in turn, so whatever one keeps from an earlier
  // configuration is put to the test by the next.
  for (int threads : {1, 2, 0}) engines.push_back(std::make_unique<StepEngine>(threads));
  const unsigned seed = SeedOf(20261222);
  SCOPED_TRACE("seed " + std::to_string(seed));
  Hostile random(seed);
  for (int config = 0; config < 4000; ++config) {
    SCOPED_TRACE("configuration " + std::to_string(config));
    // The configuration is drawn before Agree draws its settings from the same generator. A
    // failing configuration therefore depends on all the draws before it and is reached again only
    // by running from the seed.
    if (!Agree(engines, random.Configuration(), random, 3)) break;
  }
}

// One step of three slots on a line, slot 2 at distance r from slot 1 and slot
// 3 beyond it, under every group switch and both modes, for each edge case.
TEST(Adversarial, EdgeDistancesAgreeWithTheLiteralStep) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const Extended firstEdge = FirstProductEdge();
  const Extended secondEdge = SecondProductEdge();
  const Extended powerEdge = GPowerEdge(100);
  std::feclearexcept(FE_ALL_EXCEPT);
  struct Case {
    const char* name;
    Extended r;
    Extended B, C, D, F;
  };
  std::vector<Case> cases = {
      {"r just below 0.5", std::nextafter(0.5L, 0.0L), 1, 5, 10, 15},
      {"r at 0.5", 0.5L, 1, 5, 10, 15},
      {"r just above 0.5", std::nextafter(0.5L, 1.0L), 1, 5, 10, 15},
      {"r at 1e100", 1e100L, 1, 5, 10, 15},
      {"r just above 1e100", std::nextafter(1e100L, 1e101L), 1, 5, 10, 15},
      {"s^(-(s^19)) at its last non-zero value", firstEdge, 1, 5, 10, 15},
      {"s^(-(s^19)) just past it", std::nextafter(firstEdge, 1.0L), 1, 5, 10, 15},
      {"q^(75/q) at its first non-zero value", secondEdge, 1, 5, 10, 15},
      {"q^(75/q) just before it", std::nextafter(secondEdge, 0.0L), 1, 5, 10, 15},
      {"ln s at 0.7", std::exp(0.7L) / 4.725L, 1, 5, 10, 15},
      {"p^e of B = 100 at its edge", powerEdge, 100, 100, 5, 1e-300L},
      {"p^e of B = 100 just past it", std::nextafter(powerEdge, 0.0L), 100, 5, 100, 15},
      {"p = 1 for C", 5 / 1.029L, 1, 5, 10, 15},
      {"w = 0 for B", std::pow(2.5L, 0.05L) / 1.029L, 1, 5, 10, 15},
      {"subnormal D", 1, 1, 5, 0x1p-16440L, 15},
      {"huge F", 1, 1, 5, 10, 1e4930L},
      {"tiny C at a boundable distance", 2, 1, 1e-261L, 10, 15},
      {"tiny D beside a dominant (2)'", 1, 1, 5, 1e-261L, 15},
      {"equal parameters", 0.75L, 10, 10, 10, 10},
  };
  // (2)' cancelled by (3-:-5)' to the last places, G(C) = -G(B) with G(D) zero,
  // and G(F) at and around the size where it starts to change the sum.
  for (Extended r : {1.0L, 2.0L, 0.55L}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Extended gB = LiteralG(r, r);
    // For r = 1, G(B) is about -3.63, while G is 15 at the lower bound of C and underflows to zero
    // at 1e6. The sum therefore changes sign in between, and the search returns the last C at
    // which it is still positive.
    const Extended C = Edge(1.029L * r, 1e6L, [&](Extended P) { return LiteralG(P, r) + gB > 0; });
    cases.push_back({"(2)' cancelled by (3-:-5)'", r, r, C, 1e6L, 1e6L});
    // The distance from |G(B)| to the next larger value, the unit in which the size of G(F) is
    // chosen below.
    const Extended ulp = std::nextafter(std::fabs(gB), 1e4000L) - std::fabs(gB);
    for (Extended factor : {1.0L / 64, 0.25L, 0.5L, 1.0L, 4.0L}) {
      // F is the last parameter at which |G(F)| still exceeds the given share of that unit, from a
      // sixty-fourth of it to four times as much. Rounding decides whether such a term changes the
      // sum, so leaving it out wrongly would show here.
      const Extended F = Edge(1.2L * r, 1e6L,
                              [&](Extended P) { return std::fabs(LiteralG(P, r)) > factor * ulp; });
      cases.push_back({"G(F) near the last place of the sum", r, r, C, 1e6L, F});
    }
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  std::vector<std::unique_ptr<StepEngine>> engines;
  for (int threads : {1, 2, 0}) engines.push_back(std::make_unique<StepEngine>(threads));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState start = testing::EmptyState();
    testing::Place(start, 1, 1e15L + 0.25L, 0, 0, 1, c.B, c.C, c.D, c.F);
    testing::Place(start, 2, 1e15L + 0.25L + c.r, 0, 0, 1, c.B, c.C, c.D, c.F);
    testing::Place(start, 5, 1e15L + 0.25L + 2 * c.r, 0.125L, 0, 2, 1, 5, 10, 15);
    // The low three bits leave out one group each and the fourth selects the mode: mask 9 is
    // Omit16 together with TaonMode.
    for (int mask = 0; mask < 16; ++mask) {
      StepSettings settings;
      settings.Formula.Formula = FormulaKind::PES;
      settings.Formula.Omit16 = (mask & 1) != 0;
      settings.Formula.Omit2 = (mask & 2) != 0;
      settings.Formula.Omit35 = (mask & 4) != 0;
      settings.Formula.TaonMode = (mask & 8) != 0;
      SCOPED_TRACE("settings " + std::to_string(mask));
      // The literal step runs once for each mask, and its outcome serves as the measure for every
      // engine, each of which starts from a fresh copy of the same state.
      SimulationState literal = start;
      std::int32_t count = 0;
      int literalRaised = 0;
      try {
        reference::Step(literal, settings, count);
      } catch (const reference::StepFault& fault) {
        literalRaised = fault.raised;
      }
      for (const auto& engine : engines) {
        SimulationState state = start;
        std::int32_t engineCount = 0;
        bool fault = false;
        try {
          engine->Step(state, settings, engineCount);
        } catch (const FloatingPointError&) {
          fault = true;
        }
        // Only whether a fault came is compared here, not its message; the states must agree in
        // either case.
        EXPECT_EQ(fault, literalRaised != 0) << "threads " << engine->Threads();
        EXPECT_TRUE(testing::SameDynamics(state, literal)) << "threads " << engine->Threads();
      }
    }
  }
}

}  // namespace
}  // namespace orbenza

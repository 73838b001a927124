// The window's run under E with trails shown at the longest settings the
// dialog takes (a point every step, 99999 points a slot), the trails full from
// the start, beside the same run with trails off; at the end the share of the
// run with trails. The trail of each slot circles its slot with a radius of
// 0.3 (18 pixels at the start-up zoom) in steps of a thousandth of a radian,
// as the slow paths of a run at a small dt do. The trails are drawn once before
// the run, so the run measures the drawings that follow, under one view.
// Target: at least 80% on 4 and on 60 slotCount.

#include <QRadioButton>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "RunTimes.h"
#include "WindowBench.h"

namespace orbenza::bench {
namespace {

constexpr int kSlotCounts[] = {4, 60};
constexpr TrailSettings kLongest{1, 99999};

std::string Name(int slotCount, bool trails) {
  return "Trails/E/slots:" + std::to_string(slotCount) + (trails ? "/trails:1x99999" : "/trails:off");
}

void FillTrails(SimulationState& state, int slotCount) {
  state.Trails.SetSettings(kLongest);
  const ParticleTable& t = state.Table;
  for (int slot = 1; slot <= slotCount; ++slot) {
    for (int k = 0; k < kLongest.Length; ++k) {
      const Extended a = k / 1000.0L;
      state.Trails.Append(slot, {t.X[slot] + 0.3L * std::cos(a), t.Y[slot],
                                 t.Z[slot] + 0.3L * std::sin(a)});
    }
  }
}

void Run(benchmark::State& bench, MainForm& form, SimulationState& state,
         const QuietPrompts& prompts, int slotCount, bool trails) {
  form.findChild<QRadioButton*>("Exponential")->setChecked(true);
  form.findChild<QRadioButton*>("Taoscope")->setChecked(true);
  const SlotArray<std::uint8_t> present = state.Table.Present;
  for (int slot = slotCount + 1; slot <= kSlotCount; ++slot) state.Table.Present[slot] = 0;
  state.View.ShowTrails = trails;
  if (trails) {
    FillTrails(state, slotCount);
    form.FormPaint();  // the first drawing projects every sample; the run draws on from there
  }
  WindowRun(bench, form, prompts, true);
  state.View.ShowTrails = false;
  state.Trails.Clear();
  state.Table.Present = present;
}

}  // namespace

void RegisterTrailsBenchmarks(MainForm& form, SimulationState& state, const QuietPrompts& prompts) {
  for (int slotCount : kSlotCounts) {
    for (bool trails : {false, true}) {
      benchmark::RegisterBenchmark(Name(slotCount, trails).c_str(),
                                   [&form, &state, &prompts, slotCount, trails](auto& bench) {
                                     Run(bench, form, state, prompts, slotCount, trails);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
}

std::string TrailsShares(const std::map<std::string, double>& medians) {
  std::string report;
  for (int slotCount : kSlotCounts) {
    const double with = StepsPerSecond(medians, Name(slotCount, true));
    const double without = StepsPerSecond(medians, Name(slotCount, false));
    if (with == 0 || without == 0) continue;
    char line[160];
    std::snprintf(line, sizeof line, "  E %2d slots: trails %9.0f/s, off %9.0f/s: %6.1f%%\n", slotCount,
                  with, without, 100 * with / without);
    report += line;
  }
  if (report.empty()) return report;
  return "\nThe run with the longest trails against trails off (medians):\n" + report;
}

}  // namespace orbenza::bench

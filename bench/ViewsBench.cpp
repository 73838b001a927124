// Cost of the drawings and of a line to a far point on a plain pixel buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "structures/Figures.h"
#include "views/DrawSurface.h"
#include "views/Pictures.h"
#include "views/Projection.h"

namespace {

using namespace orbenza;

// Keeps the picture in memory, so the benchmarks time the drawing code with no window system
// behind it. Coordinates may lie anywhere: both public drawing methods clip before they reach Put.
class BufferSurface : public DrawSurface {
 public:
  BufferSurface(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  // The right and bottom edges are excluded. Clamping the loop bounds drops whatever lies outside:
  // left -5 and right 3 write columns 0 to 2, and an empty or reversed rectangle writes nothing.
  void FillRect(int left, int top, int right, int bottom) override {
    for (int y = std::max(top, 0); y < std::min(bottom, h_); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, w_); ++x) Put(x, y, BrushColor());
    }
  }
  void SetPixel(int x, int y, Rgb c) override {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) Put(x, y, c);
  }
  void TextOut(int, int, const std::string&) override {}

 private:
  // Row by row layout, with no bounds check of its own, so callers must clip first. The cast
  // widens y before the multiplication.
  void Put(int x, int y, Rgb c) { pixels_[static_cast<std::size_t>(y) * w_ + x] = c; }
  int w_, h_;
  std::vector<Rgb> pixels_;
};

SimulationState Started(int w, int h) {
  SimulationState s;
  s.SlotCount = kSlotCount;
  SetCentre(s.View, w, h);
  s.View.Scale = 120;
  s.View.AngleStep = 0.01L;
  s.View.ZoomStep = 3;
  s.View.ShiftStep = 5;
  return s;
}

void BM_DrawStructure(benchmark::State& st) {
  SimulationState s = Started(800, 600);
  s.DisplayMode = true;
  GenerateFigure(s);
  s.View.Spin = {0.01L, 0.02L, 0};
  BufferSurface surface(800, 600);
  for (auto _ : st) {
    DrawStructure(s, surface);
    // Makes the compiler treat the pixels as read, so it cannot drop the writes as unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawStructure);

void BM_DrawParticles60(benchmark::State& st) {
  SimulationState s = Started(800, 600);
  // Slots count from 1. DrawX rises by 0.05 a slot from -1.45, while DrawZ cycles through 0 to
  // 0.6, which spreads the particles out.
  for (int i = 1; i <= kSlotCount; ++i) {
    s.Table.Present[i] = 1;
    s.Table.DrawX[i] = i * 0.05L - 1.5L;
    s.Table.DrawZ[i] = (i % 7) * 0.1L;
  }
  s.View.ShowNumbers = true;
  BufferSurface surface(800, 600);
  for (auto _ : st) {
    DrawParticles(s, surface, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawParticles60);

// One drawing of 60 slots with trails at the longest settings (a sample every
// step, 99999 kept), full: each trail circles its slot with a radius of 0.3
// (18 pixels), a thousandth of a radian a sample for a slow path (several
// samples a pixel), a twentieth for a fast one (a pixel or more a sample).
// Before each drawing one sample more is added, as a run does; with
// `turned` the view also turns a little, as a drag during a run does.
void BM_DrawTrails60(benchmark::State& st, Extended radiansPerSample, bool turned) {
  SimulationState s = Started(800, 600);
  constexpr TrailSettings kLongest{1, 99999};
  s.Trails.SetSettings(kLongest);
  s.View.ShowTrails = true;
  auto sample = [&](int slot, int k) {
    const Extended a = k * radiansPerSample;
    s.Trails.Append(slot, {s.Table.DrawX[slot] + 0.3L * std::cos(a), 0,
                           s.Table.DrawZ[slot] + 0.3L * std::sin(a)});
  };
  for (int i = 1; i <= kSlotCount; ++i) {
    s.Table.Present[i] = 1;
    s.Table.DrawX[i] = (i % 10) * 0.5L - 2.5L;
    s.Table.DrawZ[i] = (i / 10) * 0.5L - 1.5L;
    for (int k = 0; k < kLongest.Length; ++k) sample(i, k);
  }
  BufferSurface surface(800, 600);
  DrawParticles(s, surface, false);
  int k = kLongest.Length;
  for (auto _ : st) {
    for (int i = 1; i <= kSlotCount; ++i) sample(i, k);
    ++k;
    if (turned) s.View.Orientation.Phi += 0.001L;
    DrawParticles(s, surface, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_DrawTrails60, slow_same_view, 0.001L, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawTrails60, fast_same_view, 0.05L, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawTrails60, slow_turned, 0.001L, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawTrails60, fast_turned, 0.05L, true)->Unit(benchmark::kMillisecond);

void BM_LineAcrossTheInt32Range(benchmark::State& st) {
  BufferSurface surface(800, 600);
  surface.SetPenColor(kRed);
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  for (auto _ : st) {
    // The horizontal distance is 2^32 - 1, more than an int holds. Halving y gives a slope of
    // about one half through the origin, so the line does cross the buffer.
    surface.MoveTo(kMin, kMin / 2);
    surface.LineTo(kMax, kMax / 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineAcrossTheInt32Range);

}  // namespace

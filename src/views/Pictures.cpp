#include "views/Pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "state/SlotRange.h"

#include "views/Framing.h"
#include "views/Projection.h"
#include "views/SlotColours.h"
#include "views/Trails.h"

namespace orbenza {

namespace {

constexpr int kStructurePoints = 19;

// Projects draw entry k, stores its turned coordinates in (outX, outY, outZ)[k]
// and, when it lands on the screen, its screen position. Returns whether it did;
// an entry that does not keeps its older screen position.
bool ProjectEntry(const ViewState& view, ParticleTable& t, int k, SlotArray<Extended>& outX,
                  SlotArray<Extended>& outY, SlotArray<Extended>& outZ) {
  const Projected p = ProjectPoint(view, t.DrawX[k], t.DrawY[k], t.DrawZ[k]);
  outX[k] = p.Xr;
  outY[k] = p.Yr;
  outZ[k] = p.Zr;
  if (p.OnScreen) {
    t.ScreenX[k] = p.Sx;
    t.ScreenY[k] = p.Sy;
  }
  return p.OnScreen;
}

// The pixel (x, y) offset by (dx, dy), when it still has int coordinates.
void SetPixelAt(DrawSurface& surface, std::int32_t x, std::int32_t y, int dx, int dy, Rgb c) {
  const std::int64_t px = static_cast<std::int64_t>(x) + dx;
  const std::int64_t py = static_cast<std::int64_t>(y) + dy;
  if (px < 0 || py < 0 || px >= surface.Width() || py >= surface.Height()) return;
  surface.SetPixel(static_cast<int>(px), static_cast<int>(py), c);
}

// The wire frame, step by step: a pen colour and up to two polylines, each a
// list of up to four structure points (the first one is where the pen moves to).
struct Polyline {
  int Count;
  std::array<int, 4> Points;
};

struct LineStep {
  Rgb Pen;
  int Count;
  std::array<Polyline, 2> Polylines;
};

constexpr std::array<LineStep, 20> kFrame = {{
    {kWhite, 1, {{{2, {1, 2}}}}},
    {kRed, 1, {{{3, {2, 3, 1}}}}},  // the pen is already at point 2
    {kRed, 2, {{{2, {1, 4}}, {4, {2, 4, 3, 4}}}}},
    {kRed, 2, {{{2, {1, 5}}, {4, {2, 5, 3, 5}}}}},
    {kRed, 2, {{{2, {1, 6}}, {3, {2, 6, 5}}}}},
    {kRed, 2, {{{2, {1, 7}}, {3, {2, 7, 6}}}}},
    {kRed, 2, {{{2, {2, 8}}, {4, {6, 8, 7, 8}}}}},
    {kRed, 2, {{{2, {2, 9}}, {4, {6, 9, 8, 9}}}}},
    {kWhite, 1, {{{2, {2, 10}}}}},
    {kRed, 1, {{{4, {8, 10, 9, 10}}}}},
    {kRed, 2, {{{2, {2, 11}}, {4, {8, 11, 10, 11}}}}},
    {kRed, 2, {{{2, {2, 12}}, {4, {10, 12, 11, 12}}}}},
    {kRed, 2, {{{2, {2, 13}}, {4, {10, 13, 12, 13}}}}},
    {kRed, 2, {{{2, {10, 14}}, {4, {12, 14, 13, 14}}}}},
    {kRed, 2, {{{2, {10, 15}}, {4, {12, 15, 14, 15}}}}},
    {kWhite, 1, {{{2, {10, 16}}}}},
    {kRed, 1, {{{4, {14, 16, 15, 16}}}}},
    {kRed, 2, {{{2, {10, 17}}, {4, {14, 17, 16, 17}}}}},
    {kRed, 2, {{{2, {10, 18}}, {4, {16, 18, 17, 18}}}}},
    {kRed, 2, {{{2, {10, 19}}, {4, {16, 19, 18, 19}}}}},
}};

// Draws polylines between projected points. A point that could not be placed
// on the screen is left out with the lines that end or start at it; the next
// placed point of the polyline starts it afresh.
class FramePen {
 public:
  FramePen(DrawSurface& surface, const SimulationState& state,
           const std::array<bool, kStructurePoints + 1>& onScreen)
      : surface_(surface), state_(state), onScreen_(onScreen) {}

  void Draw(const Polyline& line) {
    bool first = true;
    for (int n = 0; n < line.Count; ++n) {
      const int k = line.Points[n];
      if (!onScreen_[k]) {
        placed_ = false;
      } else if (first || !placed_) {
        surface_.MoveTo(state_.Table.ScreenX[k], state_.Table.ScreenY[k]);
        placed_ = true;
      } else {
        surface_.LineTo(state_.Table.ScreenX[k], state_.Table.ScreenY[k]);
      }
      first = false;
    }
  }

 private:
  DrawSurface& surface_;
  const SimulationState& state_;
  const std::array<bool, kStructurePoints + 1>& onScreen_;
  bool placed_ = false;
};

}  // namespace

void ClearViewArea(DrawSurface& surface) {
  surface.SetPenColor(kBlack);
  surface.SetBrushColor(kBlack);
  surface.FillRect(0, 0, surface.Width(), surface.Height());
}

void DrawParticles(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  ParticleTable& t = state.Table;
  const int slots = UsedSlots(state);

  BuildRotationMatrix(view, view.Orientation);
  if (view.FollowCentre) FollowCentreOfMass(state);
  SlotArray<bool> onScreen;
  for (int i = 1; i <= slots; ++i) {
    if (!state.IsPresent(i)) continue;
    onScreen[i] = ProjectEntry(view, t, i, t.RotX, t.RotY, t.RotZ);
  }

  ClearViewArea(surface);
  if (view.ShowTrails) DrawTrails(state, surface, taonMode);

  const DotExtent dot = DotSize(view);
  for (int i = 1; i <= slots; ++i) {
    if (!state.IsPresent(i) || !onScreen[i]) continue;
    const Rgb c = SlotColour(state, i, taonMode);
    for (int dy = -dot.Before; dy <= dot.After; ++dy) {
      for (int dx = -dot.Before; dx <= dot.After; ++dx)
        SetPixelAt(surface, t.ScreenX[i], t.ScreenY[i], dx, dy, c);
    }
  }

  if (!view.ShowNumbers) return;
  // A number starts one pixel beside its dot: +2 for the small dot, +3 for the large one.
  const int offset = dot.After + 1;
  for (int i = 1; i <= slots; ++i) {
    if (!state.IsPresent(i) || !onScreen[i]) continue;
    // A number whose corner has no int coordinates lies far outside the area.
    if (t.ScreenX[i] > INT32_MAX - offset || t.ScreenY[i] > INT32_MAX - offset) continue;
    surface.SetFontColor(SlotColour(state, i, taonMode));
    surface.TextOut(t.ScreenX[i] + offset, t.ScreenY[i] + offset, std::to_string(i));
  }
}

void DrawStructure(SimulationState& state, DrawSurface& surface) {
  ViewState& view = state.View;
  ParticleTable& t = state.Table;

  BuildRotationMatrix(view, view.Spin);
  ClearViewArea(surface);

  std::array<bool, kStructurePoints + 1> onScreen{};
  for (int k = 1; k <= kStructurePoints; ++k) {
    onScreen[k] = ProjectEntry(view, t, k, t.DrawX, t.DrawY, t.DrawZ);
  }

  FramePen pen(surface, state, onScreen);
  for (const LineStep& step : kFrame) {
    surface.SetPenColor(step.Pen);
    for (int n = 0; n < step.Count; ++n) pen.Draw(step.Polylines[n]);
  }

  if (!view.ShowNumbers) return;
  surface.SetFontColor(kLime);
  for (int k = 1; k <= kStructurePoints; ++k) {
    if (onScreen[k]) surface.TextOut(t.ScreenX[k], t.ScreenY[k], std::to_string(k));
  }
}

void Redraw(SimulationState& state, DrawSurface& surface, bool taonMode) {
  if (state.DisplayMode) {
    DrawStructure(state, surface);
  } else {
    DrawParticles(state, surface, taonMode);
  }
}

}  // namespace orbenza

/*
 * Each navigation command changes the view's numbers and, apart from the start of a drag and the
 * two setters, draws the picture again. Rotation depends on the display mode: the structure
 * picture is drawn with the angles left in Spin, whereas for the particle picture they are first
 * added to Orientation. Spin therefore has to be filled before drawing and cleared after it,
 * unless it is to be kept.
 */
#include "views/Navigation.h"

#include <array>
#include <cstdint>

#include "views/Pictures.h"

namespace orbenza {

namespace {

// Returns a pointer to member, so that the caller can apply one axis to both Spin and Orientation.
Extended AngleSet::*ComponentOf(ViewAxis axis) {
  switch (axis) {
    case ViewAxis::Teta:
      return &AngleSet::Teta;
    case ViewAxis::Psi:
      return &AngleSet::Psi;
    case ViewAxis::Phi:
      return &AngleSet::Phi;
  }
  // Reached only by a value outside the enumerators, which then counts as Teta.
  return &AngleSet::Teta;
}

struct TrackBarSteps {
  Extended Angle, Zoom;
};

constexpr std::array<TrackBarSteps, 11> kTrackBar = {{
    {0.0005L, 0.5L},
    {0.001L, 1},
    {0.002L, 2},
    {0.003L, 3},
    {0.005L, 5},
    {0.01L, 7},
    {0.05L, 10},
    {0.1L, 15},
    {0.5L, 20},
    {1, 30},
    {2, 50},
}};

}  // namespace

void RotateAboutAxis(SimulationState& state, DrawSurface& surface, bool taonMode, ViewAxis axis,
                     Extended angle) {
  ViewState& view = state.View;
  Extended AngleSet::*component = ComponentOf(axis);
  Extended& spin = view.Spin.*component;
  // The angle adds to spin that is already kept: 0.1 and a turn of 0.05 give 0.15, and the whole
  // sum is applied.
  spin = spin + angle;
  if (state.DisplayMode) {
    DrawStructure(state, surface);
  } else {
    // Must come before drawing, so that the particles are drawn with the new orientation.
    view.Orientation.*component += spin;
    DrawParticles(state, surface, taonMode);
  }
  // Only this axis is cleared; spin about the other two stays.
  spin = 0;
}

void StopSpin(SimulationState& state, DrawSurface& surface, bool taonMode) {
  state.View.Spin = AngleSet{};
  Redraw(state, surface, taonMode);
}

void ZoomIn(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  view.Scale = view.Scale + 3 * view.ZoomStep;
  Redraw(state, surface, taonMode);
}

void ZoomOut(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  // Nine steps are required so that at least six remain: with a step of 10, a scale of 100 becomes
  // 70, while 80 is divided and becomes 8.
  if (view.Scale >= 9 * view.ZoomStep) {
    view.Scale = view.Scale - 3 * view.ZoomStep;
  } else {
    view.Scale = view.Scale / view.ZoomStep;
  }
  Redraw(state, surface, taonMode);
}

void BeginDrag(SimulationState& state, DragButton button, int x, int y) {
  // Each button has its own start point, so a press of one does not overwrite the start of the
  // other's drag.
  ScreenPoint& start =
      button == DragButton::Right ? state.View.RightDragStart : state.View.LeftDragStart;
  start = {x, y};
}

void EndDrag(SimulationState& state, DrawSurface& surface, bool taonMode, DragButton button, int x,
             int y) {
  ViewState& view = state.View;
  const bool right = button == DragButton::Right;
  const ScreenPoint start = right ? view.RightDragStart : view.LeftDragStart;
  // Pixel distances of the drag; 64-bit so that no pair of positions overflows.
  const Extended dx = static_cast<Extended>(static_cast<std::int64_t>(x) - start.X);
  const Extended dy = static_cast<Extended>(static_cast<std::int64_t>(y) - start.Y);

  if (right) {
    // A right drag turns by its horizontal part and zooms by its vertical part; with a zoom step
    // of 2, moving 10 pixels up (dy = -10) adds 20 to the scale.
    view.Spin.Psi = view.Spin.Psi - dx * view.AngleStep;
    view.Scale = view.Scale - dy * view.ZoomStep;
  } else {
    // A left drag only turns: 40 pixels to the right at an angle step of 0.01 change Phi by -0.4.
    view.Spin.Phi = view.Spin.Phi - dx * view.AngleStep;
    view.Spin.Teta = view.Spin.Teta + dy * view.AngleStep;
  }

  if (state.DisplayMode) {
    DrawStructure(state, surface);
  } else {
    if (right) {
      view.Orientation.Psi += view.Spin.Psi;
    } else {
      view.Orientation.Phi += view.Spin.Phi;
      view.Orientation.Teta += view.Spin.Teta;
    }
    DrawParticles(state, surface, taonMode);
    // The spin is now part of Orientation; left in place, it would be added again by the next
    // drag, so it goes even when SpinOn is set.
    view.Spin = AngleSet{};
  }

  // This matters for the structure picture, where the spin survives the drag only while SpinOn is
  // set.
  if (!view.SpinOn) view.Spin = AngleSet{};
}

void Pan(SimulationState& state, DrawSurface& surface, bool taonMode, PanDirection d) {
  ViewState& view = state.View;
  const bool horizontal = d == PanDirection::Left || d == PanDirection::Right;
  Extended& shift = horizontal ? view.ShiftX : view.ShiftY;
  if (d == PanDirection::Left || d == PanDirection::Up) {
    shift = shift - view.ShiftStep;
  } else {
    shift = shift + view.ShiftStep;
  }
  Redraw(state, surface, taonMode);
}

void CentreView(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  // The orientation is not touched, so the view keeps its rotation.
  view.Scale = kDefaultScale;
  view.ShiftX = 0;
  view.ShiftY = 0;
  Redraw(state, surface, taonMode);
}

void SetStepSizes(ViewState& view, int position) {
  // A position outside the table leaves both steps as they were; position 5, for example, sets
  // 0.01 and 7. Nothing is redrawn, as the steps only count from the next command on.
  if (position < 0 || position >= static_cast<int>(kTrackBar.size())) return;
  view.AngleStep = kTrackBar[static_cast<std::size_t>(position)].Angle;
  view.ZoomStep = kTrackBar[static_cast<std::size_t>(position)].Zoom;
}

void SetSpinKept(ViewState& view, bool on) { view.SpinOn = on; }

void SetShowNumbers(SimulationState& state, DrawSurface& surface, bool taonMode, bool on) {
  state.View.ShowNumbers = on;
  Redraw(state, surface, taonMode);
}

}  // namespace orbenza

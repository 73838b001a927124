#include "views/Navigation.h"

#include <array>
#include <cstdint>

#include "views/Pictures.h"

namespace orbenza {

namespace {

// The component of an angle set that a rotation button changes, and the sign
// of its step.
struct RotationEffect {
  Extended AngleSet::*Component;
  int Sign;
};

RotationEffect EffectOf(RotationButton button) {
  switch (button) {
    case RotationButton::VazTeta:
      return {&AngleSet::Teta, -1};
    case RotationButton::VazTeta1:
      return {&AngleSet::Teta, +1};
    case RotationButton::VazPsi:
      return {&AngleSet::Psi, -1};
    case RotationButton::VazPsi1:
      return {&AngleSet::Psi, +1};
    case RotationButton::VazPhi:
      return {&AngleSet::Phi, +1};
    case RotationButton::VazPhi1:
      return {&AngleSet::Phi, -1};
  }
  return {&AngleSet::Teta, 0};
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

void RotationButtonClick(SimulationState& state, DrawSurface& surface, bool taonMode,
                         RotationButton button) {
  ViewState& view = state.View;
  const RotationEffect effect = EffectOf(button);
  Extended& spin = view.Spin.*effect.Component;
  spin = effect.Sign > 0 ? spin + view.AngleStep : spin - view.AngleStep;
  if (state.DisplayMode) {
    DrawStructure(state, surface);
  } else {
    view.Orientation.*effect.Component += spin;
    DrawParticles(state, surface, taonMode);
  }
  spin = 0;
}

void VazStopClick(SimulationState& state, DrawSurface& surface, bool taonMode) {
  state.View.Spin = AngleSet{};
  Redraw(state, surface, taonMode);
}

void VazForvardClick(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  view.Scale = view.Scale + 3 * view.ZoomStep;
  Redraw(state, surface, taonMode);
}

void VazBackClick(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  if (view.Scale >= 9 * view.ZoomStep) {
    view.Scale = view.Scale - 3 * view.ZoomStep;
  } else {
    view.Scale = view.Scale / view.ZoomStep;
  }
  Redraw(state, surface, taonMode);
}

void MousePress(SimulationState& state, MouseButton button, int x, int y) {
  ScreenPoint& start =
      button == MouseButton::Right ? state.View.RightDragStart : state.View.LeftDragStart;
  start = {x, y};
}

void MouseRelease(SimulationState& state, DrawSurface& surface, bool taonMode, MouseButton button,
                  int x, int y) {
  ViewState& view = state.View;
  const bool right = button == MouseButton::Right;
  const ScreenPoint start = right ? view.RightDragStart : view.LeftDragStart;
  // Pixel distances of the drag; 64-bit so that no pair of positions overflows.
  const Extended dx = static_cast<Extended>(static_cast<std::int64_t>(x) - start.X);
  const Extended dy = static_cast<Extended>(static_cast<std::int64_t>(y) - start.Y);

  if (right) {
    view.Spin.Psi = view.Spin.Psi - dx * view.AngleStep;
    view.Scale = view.Scale - dy * view.ZoomStep;
  } else {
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
    view.Spin = AngleSet{};
  }

  if (!view.SpinOn) view.Spin = AngleSet{};
}

void PanCommand(SimulationState& state, DrawSurface& surface, bool taonMode, PanDirection d) {
  ViewState& view = state.View;
  switch (d) {
    case PanDirection::Left:
      view.ShiftX = view.ShiftX - view.ShiftStep;
      break;
    case PanDirection::Right:
      view.ShiftX = view.ShiftX + view.ShiftStep;
      break;
    case PanDirection::Up:
      view.ShiftY = view.ShiftY - view.ShiftStep;
      break;
    case PanDirection::Down:
      view.ShiftY = view.ShiftY + view.ShiftStep;
      break;
  }
  Redraw(state, surface, taonMode);
}

void MoveToCenter(SimulationState& state, DrawSurface& surface, bool taonMode) {
  ViewState& view = state.View;
  view.Scale = kDefaultScale;
  view.ShiftX = 0;
  view.ShiftY = 0;
  Redraw(state, surface, taonMode);
}

void TrackBarChange(ViewState& view, int position) {
  if (position < 0 || position >= static_cast<int>(kTrackBar.size())) return;
  view.AngleStep = kTrackBar[static_cast<std::size_t>(position)].Angle;
  view.ZoomStep = kTrackBar[static_cast<std::size_t>(position)].Zoom;
}

void ShowSpinChange(ViewState& view, bool ticked) { view.SpinOn = ticked; }

void ShowNumbersChange(SimulationState& state, DrawSurface& surface, bool taonMode, bool ticked) {
  state.View.ShowNumbers = ticked;
  Redraw(state, surface, taonMode);
}

}  // namespace orbenza

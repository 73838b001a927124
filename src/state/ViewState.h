#pragma once
// The view's angles, zoom, centre, pan and step sizes, shared by both pictures.

#include <cstdint>

#include "state/Extended.h"

namespace orbenza {

// Three angles in radians.
struct AngleSet {
  Extended Teta = 0;  // about x (screen horizontal)
  Extended Psi = 0;   // about y (depth)
  Extended Phi = 0;   // about z (screen vertical)
  bool operator==(const AngleSet&) const = default;
};

// Row-major 3x3 matrix: RotationMatrix.m[row][col], rows and columns 0..2.
struct RotationMatrix {
  Extended m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct ScreenPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The view's values after start-up; kDefaultScale is also where "Move to center"
// sets the zoom back to.
inline constexpr Extended kDefaultScale = 120;
inline constexpr Extended kDefaultAngleStep = 0.01L;
inline constexpr Extended kDefaultZoomStep = 3;
inline constexpr Extended kDefaultShiftStep = 5;

struct ViewState {
  AngleSet Spin;                 // rotation increment; structure view applies it at every drawing
  AngleSet Orientation;          // absolute orientation of the particle view
  RotationMatrix Rotation;       // the one matrix used by the projection
  Extended Scale = 0;            // zoom: a model length of 1 is Scale/2 pixels; kDefaultScale (120)
  std::int32_t CentreX = 0;      // screen x of the model origin before panning
  std::int32_t CentreY = 0;      // screen y of the model origin before panning
  Extended ShiftX = 0;           // horizontal pan in pixels, positive moves right
  Extended ShiftY = 0;           // vertical pan in pixels, positive moves down
  Extended AngleStep = 0;        // radians per rotation press and per dragged pixel; kDefaultAngleStep (0.01)
  Extended ZoomStep = 0;         // zoom unit of the zoom buttons and the right drag; kDefaultZoomStep (3)
  Extended ShiftStep = 0;        // pixels per pan command; kDefaultShiftStep (5)
  ScreenPoint LeftDragStart;     // where the left or middle button last went down
  ScreenPoint RightDragStart;    // where the right button last went down
  bool SpinOn = false;           // "ShowSpin" ticked: the timer redraws, drags keep their Spin
  bool ShowNumbers = false;      // "Show Numbers of Points" ticked
  bool ShowTrails = false;       // View > "Trails" ticked (off by default)
  bool LargeDots = false;        // "Large Particles" ticked: dots of 4x4 pixels, not 2x2
  bool FollowCentre = false;     // "Follow Centre of Mass" ticked: each drawing pans onto it
};

}  // namespace orbenza

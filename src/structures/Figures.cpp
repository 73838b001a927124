#include "structures/Figures.h"

#include <array>
#include <cmath>

#include "state/DefaultParameters.h"

namespace orbenza {

namespace {

// Constants of the spiral, as stored extended values.
constexpr Extended kHalf = 0.5L;
constexpr Extended kOne = 1.0L;
constexpr Extended kAngle = 1.0471975511965977461L;  // pi/3 rounded to 80 bits

// Half the side of the square of four taons.
constexpr Extended kSquareHalfSide = 0.212L;

// One step of the spiral: point K is the reflection of point D through the
// centroid of the face (A, B, C).
struct Reflection {
  int K, A, B, C, D;
};

constexpr std::array<Reflection, 14> kReflections = {{
    {6, 2, 1, 5, 3},
    {7, 2, 1, 6, 5},
    {8, 6, 2, 7, 1},
    {9, 6, 2, 8, 7},
    {10, 8, 2, 9, 6},
    {11, 8, 2, 10, 9},
    {12, 10, 2, 11, 8},
    {13, 10, 2, 12, 11},
    {14, 12, 10, 13, 2},
    {15, 12, 10, 14, 13},
    {16, 14, 10, 15, 12},
    {17, 14, 10, 16, 15},
    {18, 16, 10, 17, 14},
    {19, 16, 10, 18, 17},
}};

Point3 DrawPoint(const ParticleTable& t, int k) { return {t.DrawX[k], t.DrawY[k], t.DrawZ[k]}; }

void SetDrawPoint(ParticleTable& t, int k, const Point3& p) {
  t.DrawX[k] = p.X;
  t.DrawY[k] = p.Y;
  t.DrawZ[k] = p.Z;
}

void BuildSpiral(ParticleTable& t) {
  const Extended r = kHalf / std::sin(kAngle);
  const Extended s = std::sqrt(kOne - kHalf * kHalf);
  const Extended h = std::sqrt(s * s - kHalf * kHalf);

  SetDrawPoint(t, 1, {0, 0, 0});
  SetDrawPoint(t, 2, {1, 0, 0});
  SetDrawPoint(t, 3, {kHalf, 0, s});
  SetDrawPoint(t, 4, {kHalf, h, s - r});
  SetDrawPoint(t, 5, {kHalf, -h, s - r});

  // (s - r) / r is 1/2 up to rounding; as a double it is exactly 0.5, which
  // makes the divided point the centroid of the face.
  const double rho = static_cast<double>((s - r) / r);

  for (const Reflection& step : kReflections) {
    const Point3 m = DividePoint(1, DrawPoint(t, step.A), DrawPoint(t, step.B));
    const Point3 g = DividePoint(rho, DrawPoint(t, step.C), m);
    const Point3 d = DrawPoint(t, step.D);
    SetDrawPoint(t, step.K, {g.X * 2 - d.X, g.Y * 2 - d.Y, g.Z * 2 - d.Z});
  }
}

void BuildSquare(ParticleTable& t) {
  const Extended c = kSquareHalfSide;
  SetDrawPoint(t, 1, {+c, +c, -c});
  SetDrawPoint(t, 2, {+c, +c, +c});
  SetDrawPoint(t, 3, {-c, +c, +c});
  SetDrawPoint(t, 4, {-c, +c, -c});

  for (int i = 1; i <= 4; ++i) {
    SetDefaultParameters(t, i);
    t.Present[i] = 1;
    t.X[i] = t.DrawX[i];
    t.Y[i] = t.DrawY[i];
    t.Z[i] = t.DrawZ[i];
    t.Ux[i] = 0;
    t.Uy[i] = 0;
    t.Uz[i] = 0;
    t.AlignCopies(i);
  }
}

}  // namespace

Point3 DividePoint(double ratio, const Point3& p1, const Point3& p2) {
  const Extended k = ratio;
  return {(p1.X * k + p2.X) / (k + 1), (p1.Y * k + p2.Y) / (k + 1), (p1.Z * k + p2.Z) / (k + 1)};
}

void GenerateFigure(SimulationState& state) {
  ParticleTable& t = state.Table;
  t.DrawX.Fill(0);
  t.DrawY.Fill(0);
  t.DrawZ.Fill(0);
  if (state.DisplayMode) {
    BuildSpiral(t);
  } else {
    BuildSquare(t);
  }
}

}  // namespace orbenza

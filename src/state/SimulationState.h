#pragma once
// The one owner of all simulation data: the particle table of 60 slots, the
// global physical parameters, run and display flags, file names, the record
// buffer and the view state. Created zero-filled; the main window's start-up
// sets the defaults. One instance, owned by the application and passed by
// reference to whatever reads or writes it.

#include <array>
#include <cstdint>
#include <string>

#include "state/ConfigRecord.h"
#include "state/Extended.h"
#include "state/SlotArray.h"
#include "state/TrailStore.h"
#include "state/ViewState.h"

namespace orbenza {

// Per-slot parallel arrays, indexed by slot number 1..60.
struct ParticleTable {
  // Scratch of the particle view: the position turned into view space.
  SlotArray<Extended> RotX, RotY, RotZ;
  // What the views draw: copies of X, Y, Z in the particle view; the structure's
  // points (entries 1..19) in the structure view.
  SlotArray<Extended> DrawX, DrawY, DrawZ;
  // Last projected screen position of the slot's point.
  SlotArray<std::int32_t> ScreenX, ScreenY;
  // Interaction parameters of the slot's particle.
  SlotArray<Extended> A, B, C, D, F;
  // Position and velocity, with the working copies built during a step.
  SlotArray<Extended> X, Y, Z;
  SlotArray<Extended> NextX, NextY, NextZ;
  SlotArray<Extended> Ux, Uy, Uz;
  SlotArray<Extended> NextUx, NextUy, NextUz;
  // A particle occupies the slot. Holds the byte as stored in a file; any
  // non-zero byte counts as true. The program itself writes 0 or 1.
  SlotArray<std::uint8_t> Present;

  // DrawX..Z and NextX..NextUz of `slot` from its position and velocity.
  void AlignCopies(int slot) {
    DrawX[slot] = NextX[slot] = X[slot];
    DrawY[slot] = NextY[slot] = Y[slot];
    DrawZ[slot] = NextZ[slot] = Z[slot];
    NextUx[slot] = Ux[slot];
    NextUy[slot] = Uy[slot];
    NextUz[slot] = Uz[slot];
  }
};

// The slot values that a configuration file stores, in the file's order.
inline constexpr std::array<SlotArray<Extended> ParticleTable::*, 11> kStoredSlotValues = {
    &ParticleTable::A,  &ParticleTable::B,  &ParticleTable::C, &ParticleTable::D,
    &ParticleTable::F,  &ParticleTable::X,  &ParticleTable::Y, &ParticleTable::Z,
    &ParticleTable::Ux, &ParticleTable::Uy, &ParticleTable::Uz};

// The working values that the window's start-up sets and that a table
// imported without them starts from.
inline constexpr Extended kDefaultDt = 0.001L;
inline constexpr Extended kDefaultAnnDistance = 0.01L;

// The two views that DisplayMode chooses between (Structure: DisplayMode
// true), for code that passes the choice on.
enum class DisplayView { Particles, Structure };

struct SimulationState {
  ParticleTable Table;

  int SlotCount = 0;            // 60 after start-up, never changed; loops run 1..SlotCount
  Extended Dt = 0;              // time step of one integration step; kDefaultDt (0.001) after start-up
  Extended AnnDistance = 0;     // annihilation distance, compared per coordinate; kDefaultAnnDistance (0.01)
  std::uint8_t AnnEnabled = 0;  // annihilation after each step (non-zero: on)

  bool Stopped = false;         // true while no run is in progress
  bool DisplayMode = false;     // true: structure view (Go disabled); false: particle view
  std::int32_t TimeCounter = 0; // steps since the last reset (Open, New)

  std::string CurrentFileName;  // full name of the current configuration file
  std::string StartEntry;       // name last read from or written to the start file
  std::string StartFilePath;    // where the start file lives; bound once at start-up

  ConfigRecord Record;          // buffer of the last record read or written

  ViewState View;
  TrailStore Trails;            // drawn while View.ShowTrails

  bool IsPresent(int slot) const { return Table.Present[slot] != 0; }
};

}  // namespace orbenza

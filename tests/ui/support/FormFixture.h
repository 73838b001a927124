#pragma once
// A main window over its own state, scripted prompts and a start file in a
// fresh folder; helpers to write configurations and start files there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <functional>
#include <memory>
#include <string>

#include "dynamics/StepSettings.h"
#include "state/SimulationState.h"
#include "support/FakePrompts.h"
#include "support/TempFolder.h"
#include "ui/ListingTable.h"
#include "ui/MainForm.h"

namespace orbenza::testing {

class FormFixture : public ::testing::Test {
 protected:
  ~FormFixture() override {
    form.reset();
    QLocale::setDefault(QLocale::c());
  }

  std::string StartPath() const { return folder.File("Start.-oz-"); }
  std::string File(const std::string& name) const { return folder.File(name); }

  // Writes the start file with exactly `entry`.
  void WriteStart(const std::string& entry) const;
  // Writes a configuration built by `fill` on a fresh state (Dt 0.001 unless set).
  void WriteConfig(const std::string& path,
                   const std::function<void(SimulationState&)>& fill) const;
  // Writes the configuration `name` of the folder built by `fill`, names it in
  // the start file and creates the window, which opens it. Returns its path.
  std::string CreateWith(const std::string& name,
                         const std::function<void(SimulationState&)>& fill);
  static std::string ReadBytes(const std::string& path);
  static void WriteBytes(const std::string& path, const std::string& bytes);

  void Create() { form = std::make_unique<MainForm>(state, prompts, StartPath()); }

  // Starts a run with Go; after step `step` calls `during`, then stops the run
  // as a click on Go does. Returns whether `during` was called.
  bool DuringRunAt(std::int32_t step, const std::function<void()>& during);

  template <class T>
  T* Child(const char* name) const {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QAction* Action(const char* name) const;
  // The formula, mode, group and Cool controls set to `settings`, and read back.
  void SetRunControls(const StepSettings& settings) const;
  StepSettings RunControls() const;
  SlotGridModel& Listing() const { return Child<ListingTable>("DavezTable")->Model(); }
  // Sends a focus change out of `widget`, as moving to another control does.
  static void LeaveControl(QWidget* widget);

  TempFolder folder;
  SimulationState state;
  FakePrompts prompts;
  std::unique_ptr<MainForm> form;
};

// A slot with parameters 1 and position (x, y, z), velocity (ux, uy, uz).
void PutParticle(SimulationState& state, int slot, Extended x, Extended y, Extended z,
                 Extended ux = 0, Extended uy = 0, Extended uz = 0);

}  // namespace orbenza::testing

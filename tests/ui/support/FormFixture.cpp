/*
 * Prepares the files from which a main window test starts and gives access to the window's
 * controls. CreateWith writes a configuration, enters its path in the start file and only then
 * creates the window, so that the window finds both.
 */
#include "support/FormFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <fstream>
#include <iterator>

#include "state/ConfigFile.h"
#include "support/Particles.h"

namespace orbenza::testing {

void FormFixture::WriteStart(const std::string& entry) const { WriteBytes(StartPath(), entry); }

void FormFixture::WriteConfig(const std::string& path,
                              const std::function<void(SimulationState&)>& fill) const {
  SimulationState config;
  config.SlotCount = 60;
  config.Dt = 0.001L;
  config.AnnDistance = 0.01L;
  // Runs after the defaults, so a test can override any of them, including SlotCount.
  fill(config);
  WriteConfiguration(config, path);
}

std::string FormFixture::CreateWith(const std::string& name,
                                    const std::function<void(SimulationState&)>& fill) {
  const std::string path = File(name);
  WriteConfig(path, fill);
  WriteStart(path);
  Create();
  return path;
}

std::string FormFixture::ReadBytes(const std::string& path) {
  // Binary mode keeps line ends unchanged; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FormFixture::WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

QAction* FormFixture::Action(const char* name) const {
  auto* action = form->findChild<QAction*>(QString::fromLatin1(name));
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_NE(action, nullptr) << name;
  return action;
}

void FormFixture::LeaveControl(QWidget* widget) {
  // Sent directly, so the control need not really have the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(widget, &out);
}

void PutParticle(SimulationState& state, int slot, Extended x, Extended y, Extended z, Extended ux,
                 Extended uy, Extended uz) {
  PlaceParticle(state, slot, x, y, z, ux, uy, uz);
  SetParameters(state, slot, 1, 1, 1, 1, 1);
}

}  // namespace orbenza::testing

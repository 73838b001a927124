/*
 * Drives a main window from tests through its files and its named child controls. A configuration
 * and a start file are written to the test's folder before the window is built on them; runs are
 * then started and stopped through the Go button. The window works on the fixture's own state, so
 * the step observer can read the step count from there while a run is on.
 */
#include "support/FormFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>
#include <iterator>

#include "state/ConfigFile.h"
#include "support/Particles.h"

namespace orbenza::testing {

void FormFixture::WriteStart(const std::string& entry) const { WriteBytes(StartPath(), entry); }

void FormFixture::WriteConfig(const std::string& path,
                              const std::function<void(SimulationState&)>& fill) const {
  // The defaults go in before `fill` runs, so a `fill` that sets Dt to 0.01 wins over the 0.001
  // here.
  SimulationState config;
  config.SlotCount = 60;
  config.Dt = 0.001L;
  config.AnnDistance = 0.01L;
  fill(config);
  WriteConfiguration(config, path);
}

std::string FormFixture::CreateWith(const std::string& name,
                                    const std::function<void(SimulationState&)>& fill) {
  const std::string path = File(name);
  WriteConfig(path, fill);
  // Both files must exist before Create, as the window receives the start path in its constructor.
  WriteStart(path);
  Create();
  return path;
}

bool FormFixture::DuringRunAt(std::int32_t step, const std::function<void()>& during) {
  bool called = false;
  // The lambda captures `called` and `during` by reference, so it is removed before this method
  // returns. `step` must be one the run reaches, since the stop is queued only there.
  form->SetAfterStepObserver([&] {
    if (state.TimeCounter != step) return;
    called = true;
    during();
    // The zero timer leaves the click to the event loop, so it comes after this observer has
    // returned.
    QTimer::singleShot(0, Child<QPushButton>("Go"), &QPushButton::click);
  });
  Child<QPushButton>("Go")->click();
  form->SetAfterStepObserver(nullptr);
  return called;
}

std::string FormFixture::ReadBytes(const std::string& path) {
  // Binary mode keeps line endings as they are; a file that can't be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void FormFixture::WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void FormFixture::SetRunControls(const StepSettings& s) const {
  const char* formula = s.Formula.Formula == FormulaKind::E    ? "Exponential"
                        : s.Formula.Formula == FormulaKind::PE ? "PolyExpon"
                                                               : "PolyExpSum";
  Child<QRadioButton>(formula)->setChecked(true);
  Child<QRadioButton>(s.Formula.TaonMode ? "Taoscope" : "Gravoscope")->setChecked(true);
  Child<QCheckBox>("CheckBox1")->setChecked(s.Formula.Omit16);
  Child<QCheckBox>("CheckBox2")->setChecked(s.Formula.Omit2);
  Child<QCheckBox>("CheckBox3")->setChecked(s.Formula.Omit35);
  Child<QCheckBox>("Cool")->setChecked(s.Cool);
  // Indexed by the numeric value of Scheme, so the order must follow the Integrator enumerators.
  static const char* const kIntegrators[] = {"IntegratorEuler1", "IntegratorLeapfrog1",
                                             "IntegratorYoshida41"};
  Action(kIntegrators[static_cast<int>(s.Scheme)])->trigger();
}

StepSettings FormFixture::RunControls() const {
  StepSettings s;
  s.Formula.Formula = Child<QRadioButton>("Exponential")->isChecked() ? FormulaKind::E
                      : Child<QRadioButton>("PolyExpon")->isChecked() ? FormulaKind::PE
                                                                      : FormulaKind::PES;
  s.Formula.TaonMode = Child<QRadioButton>("Taoscope")->isChecked();
  s.Formula.Omit16 = Child<QCheckBox>("CheckBox1")->isChecked();
  s.Formula.Omit2 = Child<QCheckBox>("CheckBox2")->isChecked();
  s.Formula.Omit35 = Child<QCheckBox>("CheckBox3")->isChecked();
  s.Cool = Child<QCheckBox>("Cool")->isChecked();
  // With neither action checked, Scheme keeps its default from StepSettings.
  if (Action("IntegratorLeapfrog1")->isChecked()) s.Scheme = Integrator::Leapfrog;
  if (Action("IntegratorYoshida41")->isChecked()) s.Scheme = Integrator::Yoshida4;
  return s;
}

QAction* FormFixture::Action(const char* name) const {
  auto* action = form->findChild<QAction*>(QString::fromLatin1(name));
  // EXPECT rather than ASSERT, which can't be used in a function returning a value; a null is
  // still returned.
  EXPECT_NE(action, nullptr) << name;
  return action;
}

void FormFixture::LeaveControl(QWidget* widget) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
  QCoreApplication::sendEvent(widget, &out);
}

void PutParticle(SimulationState& state, int slot, Extended x, Extended y, Extended z, Extended ux,
                 Extended uy, Extended uz) {
  PlaceParticle(state, slot, x, y, z, ux, uy, uz);
  SetParameters(state, slot, 1, 1, 1, 1, 1);
}

}  // namespace orbenza::testing

// Hostile configurations end to end in the window: opened through File > Open,
// listed, drawn, run for a few steps and saved. Each either runs on or ends
// its run with one floating-point message, and the window stays usable: the
// run can be stopped, the configuration saved, and repaints show no message.

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cfloat>
#include <cstring>
#include <limits>

#include "QtPrinting.h"
#include "state/ConfigFile.h"
#include "state/ExtendedCodec.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

constexpr int kSteps = 3;

// Ten bytes of an extended value in a file: significand, then sign and exponent.
void PutBytes(SimulationState& s, std::size_t offset, std::uint64_t significand,
              std::uint16_t top) {
  std::memcpy(s.Record.Bytes.data() + offset, &significand, 8);
  std::memcpy(s.Record.Bytes.data() + offset + 8, &top, 2);
}

std::size_t At(std::size_t array, int slot) { return array + kExtendedSize * (slot - 1); }

void Square(SimulationState& s) {
  PutParticle(s, 1, -1, -1, 0);
  PutParticle(s, 2, 1, -1, 0);
  PutParticle(s, 3, 1, 1, 0);
  PutParticle(s, 4, -1, 1, 0);
}

struct Hostile {
  const char* name;
  const char* formula;              // object name of the formula button
  void (*fill)(SimulationState&);   // on the state before it is saved
  void (*patch)(SimulationState&);  // on the record after SaveSnapshot
  const char* fault;                // the message that ends the run, or "" for a run that goes on
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

const Hostile kHostile[] = {
    {"NaN_position", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.Table.X[2] = kNaN;
     },
     nullptr, ""},
    {"infinite_velocity", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.Table.Uy[3] = -kInf;
     },
     nullptr, "Invalid floating point operation"},
    {"infinite_Dt", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.Dt = kInf;
     },
     nullptr, "Invalid floating point operation"},
    {"NaN_annihilation_distance", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.AnnDistance = kNaN;
       s.AnnEnabled = 1;
     },
     nullptr, ""},
    {"signalling_NaN_parameter", "PolyExpSum", Square,
     [](SimulationState& s) { PutBytes(s, At(record_offset::A, 1), 0xA000000000000001u, 0x7FFF); },
     ""},
    {"pseudo_denormal_and_unnormal", "PolyExpon", Square,
     [](SimulationState& s) {
       PutBytes(s, At(record_offset::X, 1), 0x8000000000000001u, 0x0000);
       PutBytes(s, At(record_offset::Y, 2), 0x4000000000000000u, 0x3FFF);
     },
     ""},
    {"subnormal_positions", "Exponential",
     [](SimulationState& s) {
       PutParticle(s, 1, std::numeric_limits<Extended>::denorm_min(), 0, 0);
       PutParticle(s, 2, 0, std::numeric_limits<Extended>::denorm_min(), 0);
     },
     nullptr, "Floating point division by zero"},
    {"largest_and_smallest_values", "Exponential",
     [](SimulationState& s) {
       PutParticle(s, 1, LDBL_MAX, -LDBL_MAX, LDBL_MIN);
       PutParticle(s, 2, -LDBL_MAX, LDBL_MAX, -LDBL_MIN, LDBL_MAX, 0, 0);
     },
     nullptr, "Floating point overflow"},
    {"flags_other_than_0_and_1", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.Table.Present[1] = 2;
       s.Table.Present[2] = 255;
       s.Table.Present[7] = 128;  // a slot of zeros, present
       s.AnnEnabled = 7;
       s.AnnDistance = 5;
     },
     nullptr, ""},
    {"two_slots_at_the_same_place", "Exponential",
     [](SimulationState& s) {
       PutParticle(s, 1, 0.5L, 0.5L, 0.5L);
       PutParticle(s, 2, 0.5L, 0.5L, 0.5L);
     },
     nullptr, "Invalid floating point operation"},
    {"zero_parameters_under_PES", "PolyExpSum",
     [](SimulationState& s) {
       Square(s);
       s.Table.B[2] = s.Table.C[3] = s.Table.D[4] = s.Table.F[1] = 0;
     },
     nullptr, "Floating point division by zero"},
    {"negative_parameters", "PolyExpSum",
     [](SimulationState& s) {
       Square(s);
       s.Table.A[1] = s.Table.B[2] = s.Table.C[3] = s.Table.D[4] = -3;
     },
     nullptr, "Invalid floating point operation"},
    {"negative_B_under_E", "Exponential",
     [](SimulationState& s) {
       Square(s);
       s.Table.B[1] = s.Table.B[2] = -1e6L;
     },
     nullptr, "Floating point overflow"},
};

class HostileConfigTest : public FormFixture, public ::testing::WithParamInterface<Hostile> {
 protected:
  void WriteHostile(const std::string& path) {
    SimulationState s;
    s.Dt = 0.001L;
    s.AnnDistance = 0.01L;
    GetParam().fill(s);
    SaveSnapshot(s);
    if (GetParam().patch != nullptr) GetParam().patch(s);
    WriteBytes(path, std::string(s.Record.Bytes.begin(), s.Record.Bytes.end()));
  }
  // Lets pending paints and timers run, as the window would between commands.
  void Settle() {
    form->update();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

TEST_P(HostileConfigTest, OpensListsDrawsRunsAndSaves) {
  const std::string path = File("hostile.orbz");
  WriteHostile(path);
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  Child<QCheckBox>("ShowList")->setChecked(true);
  Child<QRadioButton>(GetParam().formula)->click();

  prompts.OpenAnswers.push_back(QString::fromStdString(path));
  Action("Open1")->trigger();
  ASSERT_EQ(prompts.Errors, QStringList()) << "opening";
  EXPECT_FALSE(state.DisplayMode);
  Settle();
  EXPECT_EQ(prompts.Errors, QStringList()) << "painting";

  // A run of a few steps: the observer stops it as a second click would.
  QPushButton* go = Child<QPushButton>("Go");
  int steps = 0;
  form->SetAfterStepObserver([&] {
    if (++steps == kSteps) go->click();
  });
  go->click();
  form->SetAfterStepObserver(nullptr);
  const QString fault = QString::fromLatin1(GetParam().fault);
  if (fault.isEmpty()) {
    EXPECT_EQ(prompts.Errors, QStringList());
    EXPECT_EQ(steps, kSteps);
    EXPECT_TRUE(state.Stopped);
  } else {
    // The fault ended the run with one message; the next click only stops.
    ASSERT_EQ(prompts.Errors, QStringList{fault});
    EXPECT_LT(steps, kSteps);
    EXPECT_FALSE(state.Stopped);
    EXPECT_EQ(go->text(), "Stop");
    go->click();
    EXPECT_TRUE(state.Stopped);
    EXPECT_EQ(go->text(), "Go");
  }
  EXPECT_EQ(state.TimeCounter, steps);
  const qsizetype errorsAfterRun = prompts.Errors.size();
  Settle();
  Action("Davez1")->trigger();  // View > Taons reloads the configuration named by the start file
  Settle();
  EXPECT_EQ(prompts.Errors.size(), errorsAfterRun) << prompts.Errors.join("|").toStdString();

  const std::string saved = File("saved.orbz");
  prompts.SaveAnswers.push_back(QString::fromStdString(saved));
  Action("Saveas1")->trigger();
  EXPECT_EQ(prompts.Errors.size(), errorsAfterRun);
  SimulationState back;
  ASSERT_NO_THROW(ReadConfiguration(back, saved));
  EXPECT_EQ(ReadBytes(saved).size(), kConfigRecordSize);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileConfigTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbenza::testing

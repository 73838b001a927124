// A configuration named on the command line, opened once the start-up is done:
// the window comes up in the particle view with that file, whatever the start file said.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

enum class StartFile { Missing, Empty, NamesAnother };

struct OpenAtStartCase {
  const char* name;
  StartFile start;
};

class OpenAtStartFixture : public FormFixture {
 protected:
  void WriteTarget() const {
    WriteConfig(target, [](SimulationState& s) {
      s.Dt = 0.005L;
      s.AnnDistance = 0.02L;
      PutParticle(s, 7, 1.5L, -0.25L, 2);
    });
    WriteBytes(File("target..txt"), "From the command line\r\n");
  }
  void WriteFirst() const {
    WriteConfig(first, [](SimulationState& s) { PutParticle(s, 1, -3, 0, 0); });
    WriteBytes(File("first..txt"), "The start file's configuration\r\n");
  }

  const std::string target = File("target.orbz");
  const std::string first = File("first.orbz");
};

class OpenAtStartTest : public OpenAtStartFixture,
                        public ::testing::WithParamInterface<OpenAtStartCase> {};

TEST_P(OpenAtStartTest, ComesUpInTheParticleViewWithTheFile) {
  WriteTarget();
  WriteFirst();
  if (GetParam().start == StartFile::Empty) WriteStart("");
  if (GetParam().start == StartFile::NamesAnother) WriteStart(first);
  Create();
  form->OpenFile(QString::fromStdString(target));

  EXPECT_TRUE(prompts.Errors.isEmpty());
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(target));
  EXPECT_EQ(ReadBytes(StartPath()), target);
  EXPECT_EQ(state.TimeCounter, 0);
  EXPECT_EQ(Child<QLabel>("LTime")->text(), "0");
  // The file's globals are the working values, as after Open.
  EXPECT_EQ(state.Dt, 0.005L);
  EXPECT_EQ(state.AnnDistance, 0.02L);
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.005");
  EXPECT_TRUE(state.IsPresent(7));
  EXPECT_FALSE(state.IsPresent(1));
  EXPECT_EQ(Listing().CellText(7, 6), "1.5");
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->toPlainText(), "From the command line");

  // The first paint of the shown window keeps the file: the start file names it.
  form->FormPaint();
  EXPECT_EQ(state.CurrentFileName, target);
  EXPECT_FALSE(state.DisplayMode);
}

INSTANTIATE_TEST_SUITE_P(StartFile, OpenAtStartTest,
                         ::testing::Values(OpenAtStartCase{"Missing", StartFile::Missing},
                                           OpenAtStartCase{"Empty", StartFile::Empty},
                                           OpenAtStartCase{"NamesAnother",
                                                           StartFile::NamesAnother}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAtStartFixture, UnreadableFileIsReportedAndLeavesTheStartFileAlone) {
  WriteFirst();
  WriteStart(first);
  Create();
  const std::string missing = File("missing.orbz");
  form->OpenFile(QString::fromStdString(missing));

  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors.front().contains(QString::fromStdString(missing)));
  // The name box shows the configuration that is still loaded.
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(first));
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(state.IsPresent(1));
  EXPECT_EQ(ReadBytes(StartPath()), first);
}

}  // namespace
}  // namespace orbenza::testing

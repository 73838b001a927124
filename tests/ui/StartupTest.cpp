// Start-up: which picture and configuration the window comes up with.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "state/ConfigFile.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// Builds the main window over start files in different conditions and checks what the state, the
// controls and the prompts hold straight afterwards. Whatever a test wants on disk is written
// before the form is created, because start-up runs during creation. The start file leads to the
// configuration, and what is found there decides between the spiral, a built-in square and the
// loaded particles. The working values show how far start-up came: Dt is 0.001 after a complete
// one and still 0 after one that a reported error ended.
class StartupTest : public FormFixture {};

struct NoEntryCase {
  const char* name;
  bool startFileExists;
};

// A missing start file and an empty one must lead to the same result, so both cases run through
// one test body.
class StartupWithoutEntry : public FormFixture,
                            public ::testing::WithParamInterface<NoEntryCase> {};

TEST_P(StartupWithoutEntry, ShowsTheSpiralWithGoDisabled) {
  if (GetParam().startFileExists) WriteStart("");
  Create();
  ASSERT_TRUE(std::filesystem::exists(StartPath()));
  // In the Missing case start-up itself has created the file, and it must be empty; in the Empty
  // case it must be left empty.
  EXPECT_EQ(ReadBytes(StartPath()), "");
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), "File Name");
  EXPECT_EQ(state.CurrentFileName, "ThetraSpiral");
  // The box and the model differ here on purpose: the box still shows 0 while the run would use
  // 0.001.
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0");
  EXPECT_EQ(state.Dt, 0.001L);
  EXPECT_EQ(state.AnnDistance, 0.01L);
  EXPECT_TRUE(state.Stopped);
  EXPECT_EQ(state.SlotCount, 60);
  EXPECT_EQ(state.View.Scale, 120);
  EXPECT_EQ(state.View.ZoomStep, 3);
  EXPECT_EQ(state.View.AngleStep, 0.01L);
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(StartFile, StartupWithoutEntry,
                         ::testing::Values(NoEntryCase{"Missing", false},
                                           NoEntryCase{"Empty", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, MissingConfigurationShowsTheEasySquareAndSaveCreatesIt) {
  const std::string config = File("later.orbz");
  WriteStart(config);
  Create();
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), "The easy square");
  EXPECT_EQ(state.CurrentFileName, config);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_TRUE(state.IsPresent(slot)) << slot;
  EXPECT_TRUE(prompts.Errors.isEmpty());

  Action("Save1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  // A complete configuration is exactly 6688 bytes; the short-file test below writes 6687, one
  // byte too few.
  ASSERT_EQ(ReadBytes(config).size(), 6688u);
  // The saved file is read into a separate state, so the comparison rests on the bytes written and
  // not on what the form still holds in memory.
  SimulationState reread;
  reread.SlotCount = 60;
  ASSERT_NO_THROW(ReadConfiguration(reread, config));
  LoadSnapshot(reread);
  for (int slot = 1; slot <= 60; ++slot) {
    EXPECT_EQ(reread.IsPresent(slot), state.IsPresent(slot)) << slot;
    EXPECT_EQ(reread.Table.X[slot], state.Table.X[slot]) << slot;
  }
}

TEST_F(StartupTest, LoadedDtIsShownWhileTheWorkingValuesAreTheDefaults) {
  const std::string config = File("ring.orbz");
  WriteConfig(config, [](SimulationState& s) {
    s.Dt = 0.005L;
    s.AnnDistance = 0.5L;
    PutParticle(s, 1, 0.25L, 0, 0);
  });
  WriteBytes(File("ring..txt"), "first\r\nsecond\r\n");
  WriteStart(config);
  Create();
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(config));
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0.005");
  // The file's 0.005 and 0.5 do not become the working values: only the dt box shows 0.005, while
  // state.Dt is 0.001 and AnnDistance 0.01.
  EXPECT_EQ(state.Dt, 0.001L);
  EXPECT_EQ(state.AnnDistance, 0.01L);
  EXPECT_EQ(state.Table.X[1], 0.25L);
  EXPECT_EQ(Listing().CellText(1, 6), "0.25");
  // The file's CRLF line ends come back from the memo as single newlines.
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->toPlainText(), "first\nsecond");
  // The commentary counts as changed right after loading, although nobody has typed in it.
  EXPECT_TRUE(form->CommentChanged());
}

TEST_F(StartupTest, ShortConfigurationIsReportedAndEndsTheStartUp) {
  const std::string config = File("short.orbz");
  // One byte under the full size makes the read fail. Unlike a configuration that does not exist,
  // which quietly gives the square, this is reported as an error.
  WriteBytes(config, std::string(6687, '\0'));
  WriteStart(config);
  Create();
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors.front().contains(QString::fromStdString(config)));
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_TRUE(Child<QPushButton>("Go")->isEnabled());
  // The steps after the failed read were not performed.
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0");
  EXPECT_EQ(state.Dt, 0);
  EXPECT_EQ(state.View.ShiftStep, 0);
}

TEST_F(StartupTest, StartFileThatCannotBeCreatedIsReportedAndEndsTheStartUp) {
  const std::string startPath = File("no-such-folder/Start.-oz-");
  // The parent folder does not exist, so the start file cannot be created. The form is constructed
  // directly because it needs this path.
  form = std::make_unique<MainForm>(state, prompts, startPath);
  ASSERT_EQ(prompts.Errors.size(), 1);
  EXPECT_TRUE(prompts.Errors.front().contains(QString::fromStdString(startPath)));
  // Bound and tried, then nothing more: no figure, no listing defaults, no working values.
  EXPECT_TRUE(state.DisplayMode);
  EXPECT_EQ(state.SlotCount, 60);
  EXPECT_EQ(state.View.Scale, 120);
  EXPECT_EQ(state.CurrentFileName, "");
  EXPECT_EQ(state.View.ShiftStep, 0);
  EXPECT_EQ(state.Dt, 0);
  EXPECT_FALSE(Child<QPushButton>("Go")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), "File Name");
  EXPECT_EQ(Child<QLineEdit>("EditDT")->text(), "0");
}

}  // namespace
}  // namespace orbenza::testing

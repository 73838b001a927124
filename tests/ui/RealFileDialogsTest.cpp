// The main window's file commands with the real file dialogs: what the user
// types into the dialog is the file opened or written, although the window is
// uncovered and repainted while the dialog's own event loop runs.

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "state/ConfigFile.h"
#include "support/FormFixture.h"
#include "ui/support/RealFileDialogs.h"

namespace orbenza::testing {
namespace {

class RealFileDialogsTest : public FormFixture {
 protected:
  void TearDown() override { form.reset(); }

  // The window on screen over the real dialogs, started from the start file.
  void Start() {
    form = std::make_unique<MainForm>(state, real, StartPath());
    form->SetOutputPrompts(&real);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Triggers `command`, whose file dialog `answer` answers, and checks that
  // the dialog came up over the window.
  void Answer(const char* command, const FileDialogAnswer& answer) {
    Action(command)->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.Answered()) << command;
    EXPECT_GT(answer.UncoveredWindows(), 0) << command;
    EXPECT_TRUE(real.Errors.isEmpty()) << real.Errors.join('|').toStdString();
  }

  RealFileDialogPrompts real;
};

TEST_F(RealFileDialogsTest, OpenLoadsTheFileTypedIntoTheDialog) {
  const std::string other = File("other.orbz");
  WriteConfig(other, [](SimulationState& s) {
    s.Dt = 0.25L;
    PutParticle(s, 3, -2.5L, 0, 0);
  });
  Start();  // no start file: the spiral
  ASSERT_TRUE(state.DisplayMode);
  Answer("Open1", FileDialogAnswer(QString::fromStdString(other)));

  EXPECT_FALSE(state.DisplayMode);
  EXPECT_EQ(state.CurrentFileName, other);
  EXPECT_EQ(ReadBytes(StartPath()), other);
  EXPECT_EQ(state.Dt, 0.25L);
  EXPECT_EQ(state.Table.X[3], -2.5L);
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(other));
  EXPECT_EQ(Listing().CellText(3, 6), "-2.5");
}

TEST_F(RealFileDialogsTest, SaveAsWritesUnderTheNameTypedWithTheDefaultExtension) {
  const std::string first = File("first.orbz");
  WriteConfig(first, [](SimulationState& s) { PutParticle(s, 1, 1, 2, 3); });
  WriteStart(first);
  Start();
  state.Table.X[1] = 7;  // a change since the file was read
  const std::string chosen = File("chosen");
  Answer("Saveas1", FileDialogAnswer(QString::fromStdString(chosen)));

  const std::string written = chosen + ".orbz";
  ASSERT_TRUE(std::filesystem::exists(written));
  SimulationState read;
  read.SlotCount = 60;
  ReadConfiguration(read, written);
  LoadSnapshot(read);
  EXPECT_EQ(read.Table.X[1], 7);
  EXPECT_EQ(state.CurrentFileName, written);
  EXPECT_EQ(ReadBytes(StartPath()), written);
  // The paints after the dialog keep naming the file just written.
  QCoreApplication::processEvents();
  EXPECT_EQ(Child<QLineEdit>("FName")->text(), QString::fromStdString(written));
}

TEST_F(RealFileDialogsTest, ExportPictureWritesThePictureOnScreenUnderTheNameTyped) {
  const std::string first = File("first.orbz");
  WriteConfig(first, [](SimulationState& s) {
    PutParticle(s, 1, -0.5L, 0, 0);
    PutParticle(s, 2, 0.5L, 0, 0);
  });
  WriteStart(first);
  Start();
  const std::string name = File("picture");
  Answer("ExportPicture1", FileDialogAnswer(QString::fromStdString(name)));

  // The width offered, the size on screen, was accepted.
  QImage written(QString::fromStdString(name + ".png"));
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
            form->Picture().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace orbenza::testing

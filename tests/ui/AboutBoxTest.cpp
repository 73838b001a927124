// Help > About: the program's version from the build, its licence and where this window's
// start file is.

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

class AboutBoxTest : public FormFixture {};

TEST_F(AboutBoxTest, ShowsTheVersionTheLicenceAndTheStartFileOfTheWindow) {
  Create();
  QString version;
  QString startFile;
  QString licence;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      // Whatever dialog came up, close it so the test ends.
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
          dialog->reject();
      return;
    }
    shown = box->objectName() == "AboutBox";
    if (auto* label = box->findChild<QLabel*>("Version")) version = label->text();
    if (auto* label = box->findChild<QLabel*>("StartFile")) startFile = label->text();
    if (auto* label = box->findChild<QLabel*>("Licence")) licence = label->text();
    box->reject();
  });
  form->About1Click();

  ASSERT_TRUE(shown);
  EXPECT_THAT(version.toStdString(), ::testing::MatchesRegex("Version [0-9]+\\.[0-9]+\\.[0-9]+"));
  EXPECT_TRUE(startFile.contains(QString::fromStdString(StartPath()))) << startFile.toStdString();
  EXPECT_TRUE(licence.contains("GNU General Public License, version 3 or any later version"))
      << licence.toStdString();
}

// The box comes up in the middle of the screen, wherever the main window is
// (give or take the window frame, unknown before the box is first shown).
TEST_F(AboutBoxTest, IsCentredOnTheScreen) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->move(0, 0);
  QPoint boxCentre;
  QPoint screenCentre;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    boxCentre = box->frameGeometry().center();
    screenCentre = box->screen()->availableGeometry().center();
    box->close();
  });
  form->About1Click();
  ASSERT_FALSE(screenCentre.isNull());
  EXPECT_LE((boxCentre - screenCentre).manhattanLength(), 8);
}

}  // namespace
}  // namespace orbenza::testing

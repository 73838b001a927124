// The two plot windows: their View commands and shortcuts, and their exports,
// which replace the target file whole or leave it as it was.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "support/PlotFixture.h"

namespace orbenza::testing {
namespace {

// Runs the two plot windows through the main form, with queued prompt answers in place of file
// dialogs. The cases sit in tables, so each test makes the same checks on both windows. The export
// tests open a square configuration and both windows first, then click the export buttons and
// compare the file or folder on disk with what the window itself reports.
class PlotWindowsTest : public PlotFixture {};

struct WindowCase {
  const char* action;
  const char* window;
  const char* title;
  Qt::Key key;
};
constexpr WindowCase kWindows[] = {
    {"InteractionLaw1", "LawWindow", "Interaction Law", Qt::Key_L},
    {"Diagnostics1", "DiagnosticsWindow", "Diagnostics", Qt::Key_D},
};

// Null both for a window not yet created and for one that is hidden, so the same check serves
// before the first opening and after a close.
QWidget* Shown(MainForm& form, const char* name) {
  QWidget* window = form.findChild<QWidget*>(name);
  return window && window->isVisible() ? window : nullptr;
}

TEST_F(PlotWindowsTest, EachWindowOpensFromItsViewCommandAndItsShortcut) {
  OpenSquare();
  form->show();
  // Qt matches shortcuts against the active window, so the key click below would go unheard before
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.window);
    QAction* action = Action(c.action);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | c.key));
    EXPECT_TRUE(action->text().endsWith(QString::fromUtf8("…")));
    EXPECT_EQ(Shown(*form, c.window), nullptr);
    QTest::keyClick(form.get(), c.key, Qt::ControlModifier);
    QWidget* window = Shown(*form, c.window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().contains(c.title));
    window->close();
    EXPECT_EQ(Shown(*form, c.window), nullptr);
    action->trigger();
    // Comparing pointers shows that closing only hid the window: a second one built by the command
    // would have another address.
    EXPECT_EQ(Shown(*form, c.window), window) << "the same window comes back";
    window->close();
  }
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

// The exports a window offers: its CSV text and its picture.
struct ExportCase {
  const char* window;
  const char* button;
  bool csv;
};
constexpr ExportCase kExports[] = {
    {"LawWindow", "ExportCsv", true},
    {"LawWindow", "ExportPng", false},
    {"DiagnosticsWindow", "ExportCsv", true},
    {"DiagnosticsWindow", "ExportPng", false},
};

TEST_F(PlotWindowsTest, ExportsReplaceTheirFileWholeAndLeaveNothingBeside) {
  OpenSquare();
  LawWindow* law = OpenLaw();
  DiagnosticsWindow* diagnostics = OpenDiagnostics();
  ASSERT_TRUE(law && diagnostics);
  const QString exports = QString::fromStdString(File("exports"));
  ASSERT_TRUE(QDir().mkpath(exports));
  for (const ExportCase& c : kExports) {
    SCOPED_TRACE(std::string(c.window) + " " + c.button);
    const QString path = exports + "/out." + (c.csv ? "csv" : "png");
    // Earlier content makes an append or an untouched file fail the comparison below.
    WriteBytes(path.toStdString(), "old content");
    prompts.ExportAnswers = {path};
    QWidget* window = form->findChild<QWidget*>(c.window);
    In<QPushButton>(window, c.button)->click();
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
    EXPECT_EQ(prompts.ExportFilters.last(), c.csv ? "CSV files (*.csv)" : "PNG images (*.png)");
    const std::string written = ReadBytes(path.toStdString());
    if (c.csv) {
      EXPECT_EQ(written, window == law ? law->CurveCsv() : diagnostics->SeriesCsv());
    } else {
      QImage image;
      ASSERT_TRUE(image.load(path, "PNG"));
      // The plots as shown, with the caption of their settings below them.
      QWidget* charts = In<QWidget>(window, "Charts");
      // The image counts device pixels and the widget logical ones: charts 800 wide at a ratio of
      // 2 give 1600. The height must be strictly greater, since the caption adds rows.
      EXPECT_EQ(image.width(), charts->width() * charts->devicePixelRatio());
      EXPECT_GT(image.height(), charts->height() * charts->devicePixelRatio());
      EXPECT_TRUE(image.text("Description")
                      .startsWith(window == law ? "Interaction law: " : "Diagnostics: "));
    }
    // Hidden files are listed too, so a temporary file with a leading dot would also be caught.
    EXPECT_EQ(QDir(exports).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
    // Otherwise out.csv would still be there when the next case expects out.png alone.
    QFile::remove(path);
  }
}

// A target that cannot be replaced (a folder stands there) gives the file
// layer's message and leaves the folder; cancelling the dialog writes nothing.
TEST_F(PlotWindowsTest, AFailedOrCancelledExportLeavesTheTargetAlone) {
  OpenSquare();
  ASSERT_TRUE(OpenLaw() && OpenDiagnostics());
  const QString blocked = QString::fromStdString(File("blocked"));
  // The subfolder keeps the target from being empty, so it cannot simply be removed or renamed
  // over, and it shows later that the contents survived.
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  const QDir top(QString::fromStdString(folder.Path().string()));
  // Taken once the windows are open and the blocked folder exists, so only an export can change
  // the listing.
  const QStringList before = top.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const ExportCase& c : kExports) {
    SCOPED_TRACE(std::string(c.window) + " " + c.button);
    QWidget* window = form->findChild<QWidget*>(c.window);
    prompts.Errors.clear();
    prompts.ExportAnswers = {blocked};
    In<QPushButton>(window, c.button)->click();
    // Stops the test here if there is no message, as the next line reads the first one.
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_TRUE(prompts.Errors[0].contains(blocked)) << prompts.Errors[0].toStdString();
    EXPECT_TRUE(QFileInfo(blocked + "/inside").isDir());
    EXPECT_EQ(top.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    prompts.Errors.clear();
    // A null name is what a cancelled file dialog returns.
    prompts.ExportAnswers = {QString()};
    In<QPushButton>(window, c.button)->click();
    EXPECT_TRUE(prompts.Errors.isEmpty());
  }
}

}  // namespace
}  // namespace orbenza::testing

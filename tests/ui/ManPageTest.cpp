// The manual page orbenza(1) describes every command of the window's menus,
// with its shortcut.

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

// The page's text with roff's escapes for the minus sign and the zero-width
// break taken out, as a reader sees the words.
QString ManPageText() {
  QFile file(QStringLiteral(ORBENZA_MAN_DIR "/orbenza.1.in"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
  text.replace(QStringLiteral("\\&"), QString());
  return text;
}

// Every command of the menu bar, its submenus and the window's hidden menu.
QList<QAction*> Commands(const MainForm& form) {
  QList<QAction*> commands;
  QList<QAction*> pending = form.menuBar()->actions() + form.actions();
  while (!pending.isEmpty()) {
    QAction* action = pending.takeFirst();
    if (QMenu* menu = action->menu()) {
      pending += menu->actions();
      continue;
    }
    if (!action->isSeparator() && !action->text().isEmpty()) commands << action;
  }
  return commands;
}

class ManPageTest : public FormFixture {};

TEST_F(ManPageTest, DescribesEveryMenuCommandAndItsShortcut) {
  const QString page = ManPageText();
  ASSERT_FALSE(page.isEmpty());
  Create();
  const QList<QAction*> commands = Commands(*form);
  ASSERT_GE(commands.size(), 20);
  for (const QAction* command : commands) {
    // "Save As ..." is written as it stands; "Diagnostics…" without its ellipsis.
    QString caption = command->text().remove(QLatin1Char('&'));
    caption.remove(QRegularExpression(QStringLiteral("\u2026$")));
    EXPECT_TRUE(page.contains(caption))
        << "docs/man/orbenza.1.in does not describe \"" << caption.toStdString() << '"';
    for (const QKeySequence& shortcut : command->shortcuts()) {
      const QString keys = shortcut.toString(QKeySequence::PortableText);
      EXPECT_TRUE(page.contains(keys)) << "docs/man/orbenza.1.in does not give " << keys.toStdString()
                                       << " for \"" << caption.toStdString() << '"';
    }
  }
}

}  // namespace
}  // namespace orbenza::testing

#pragma once
// A menu command with its object name and, when given, its shortcut.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace orbenza {

inline QAction* MenuAction(QMenu* menu, const char* name, const QString& caption,
                           const QKeySequence& shortcut = QKeySequence()) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace orbenza

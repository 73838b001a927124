#pragma once
// The one error boundary of the windows: a handler runs inside it, and an
// error that ends the handler is shown in the error message box and goes no
// further, so no exception crosses the Qt event loop. What the handler did
// before the error stays done.

#include <QString>
#include <exception>

#include "ui/Prompts.h"

namespace orbenza {

// Runs `handler`. An exception is shown through prompts.ShowError on `parent`:
// the text of a std::exception, "Unknown error" for anything else. True when
// the handler returned normally.
template <class F>
bool RunShowingErrors(Prompts& prompts, QWidget* parent, F&& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    prompts.ShowError(parent, QString::fromStdString(error.what()));
  } catch (...) {
    prompts.ShowError(parent, QStringLiteral("Unknown error"));
  }
  return false;
}

}  // namespace orbenza

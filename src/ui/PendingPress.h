#pragma once
// A message box raised while the focus leaves a control for a clicked button
// takes that click's release; the press, delivered to the button once the box
// has closed, would leave it drawn down with no release to come.

namespace orbenza {

// Drops the mouse press (or double click) still on its way to a widget, if
// any. Only the event now being delivered is affected: from the next pass of
// the event loop on, every press goes through again.
void DropPendingPress();

}  // namespace orbenza

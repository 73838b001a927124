#pragma once
// How the program joins the editing dialog to the main window: File > New
// shows it, its OK names the saved file, and its "&Yes" reaches the plot
// windows while it is open.

namespace orbenza {

class MainForm;
class TEditDlg;

// `dialog` lives as long as `form`.
void LinkEditDialog(MainForm& form, TEditDlg& dialog);

}  // namespace orbenza

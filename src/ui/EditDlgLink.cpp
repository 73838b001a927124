/*
 * Gives the main window a way to run the editing dialog modally, true only when it ends with
 * Accepted, and forwards its two signals to the form's slots.
 */
#include "ui/EditDlgLink.h"

#include "ui/EditDlg.h"
#include "ui/MainForm.h"

namespace orbenza {

void LinkEditDialog(MainForm& form, TEditDlg& dialog) {
  form.SetEditDialogRunner([&dialog] { return dialog.exec() == QDialog::Accepted; });
  QObject::connect(&dialog, &TEditDlg::ConfigurationSaved, &form, &MainForm::EditDialogSaved);
  QObject::connect(&dialog, &TEditDlg::SlotStored, &form, &MainForm::EditDialogChangedTable);
}

}  // namespace orbenza

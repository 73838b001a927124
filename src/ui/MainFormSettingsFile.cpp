// The run settings kept beside a configuration, and the commands that open or
// save one under a name: Open Recent and the editing dialog's OK.

#include <QCheckBox>
#include <QRadioButton>

#include "exchange/OpenConfiguration.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "ui/MainFormWork.h"

namespace orbenza {

void MainForm::ApplyRunSettings(const StepSettings& step) {
  QRadioButton* formula = step.Formula.Formula == FormulaKind::E    ? exponential_
                          : step.Formula.Formula == FormulaKind::PE ? polyExpon_
                                                                    : polyExpSum_;
  formula->setChecked(true);
  (step.Formula.TaonMode ? taoscope_ : gravoscope_)->setChecked(true);
  omit16Box_->setChecked(step.Formula.Omit16);
  omit2Box_->setChecked(step.Formula.Omit2);
  omit35Box_->setChecked(step.Formula.Omit35);
  cool_->setChecked(step.Cool);
  ChooseIntegrator(step.Scheme);
}

void MainForm::ReportRunSettings(const exchange::RunSettingsLoad& load) {
  if (load.Status != exchange::RunSettingsStatus::Malformed) return;
  prompts_.ShowInformation(
      this, QString::fromStdString("The run settings in " + load.Path +
                                   " were not used (" + load.Problem +
                                   "); the formula, mode and Cool stay as they are."));
}

exchange::RunSettingsLoad MainForm::TakeRunSettingsOf(const std::string& fileName) {
  // Kept settings only when asked for; the controls stay as they are otherwise,
  // and where no file or a malformed one is beside the configuration.
  if (!KeepsRunSettings()) return {};
  const exchange::RunSettingsLoad load = exchange::LoadRunSettings(fileName);
  if (load.Status == exchange::RunSettingsStatus::Loaded)
    ApplyRunSettings(exchange::ChooseRunSettings({}, load, "").Settings);
  return load;
}

void MainForm::ApplyRunSettingsFileOf(const std::string& fileName) {
  ReportRunSettings(TakeRunSettingsOf(fileName));
}

void MainForm::SaveRunSettingsBeside(const std::string& fileName) {
  if (!KeepsRunSettings()) return;
  // The configuration is saved by now; a side file that cannot be written (a
  // folder that takes no new file) does not make the save a failure.
  try {
    exchange::WriteRunSettings(fileName, ReadStepSettings());
  } catch (const IoError& error) {
    prompts_.ShowInformation(this, QString::fromStdString(
                                       "The configuration was saved, but its run settings "
                                       "could not be kept beside it: " +
                                       std::string(error.what())));
  }
}

void MainForm::ShowLoadedConfiguration() {
  LoadSnapshot(state_);
  exchange::PrepareRun(state_);
  // The settings before the picture, which shows the mode's colours; a
  // malformed file is reported once all is shown.
  const exchange::RunSettingsLoad load = TakeRunSettingsOf(state_.CurrentFileName);
  ShowFreshConfiguration();
  LoadCommentIntoMemo();
  ReportRunSettings(load);
}

void MainForm::OpenRecentClick(const QString& fileName) {
  // As Open with the file chosen.
  OpenFile(fileName);
}

void MainForm::EditDialogSaved(const QString& fileName) {
  Guard([&] {
    SaveRunSettingsBeside(fileName.toStdString());
    RememberRecent(fileName.toStdString());
  });
}

}  // namespace orbenza

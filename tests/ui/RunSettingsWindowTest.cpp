// The run settings kept beside a configuration, when Run > Keep Run Settings
// with Files is ticked: written by Save, Save As, the velocity reset's save and
// the editing dialog's OK; applied by Open, the start-up load and Revert to
// Saved; a malformed file is reported once and ignored; no file leaves the
// controls alone. Unticked (the default, remembered between starts) nothing
// is written and the controls stay as they are.

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <filesystem>

#include "exchange/RunSettingsFile.h"
#include "support/FormFixture.h"
#include "ui/EditDlg.h"

namespace orbenza::testing {
namespace {

using exchange::FormatRunSettings;
using exchange::RunSettingsFileName;
using exchange::WriteRunSettings;

StepSettings PesTaonsCool() {
  return {.Formula = {.Formula = FormulaKind::PES, .TaonMode = true, .Omit2 = true}, .Cool = true};
}

class RunSettingsWindowTest : public FormFixture {
 protected:
  // Keeping run settings as a previous session left it (orbenza.conf beside
  // the start file); every test but the last two keeps them.
  void SetUp() override { RememberKeeping(true); }
  void RememberKeeping(bool on) {
    QSettings settings(QString::fromStdString(File("orbenza.conf")), QSettings::IniFormat);
    settings.setValue("Run/KeepRunSettings", on);
  }
  std::string Config(const std::string& name) {
    const std::string path = File(name);
    WriteConfig(path, [](SimulationState& s) { PutParticle(s, 1, 0.25L, 0, 0); });
    return path;
  }
  void SetControls(const StepSettings& s) const { SetRunControls(s); }
  StepSettings Controls() const { return RunControls(); }
  void Open(const std::string& path) {
    prompts.OpenAnswers.push_back(QString::fromStdString(path));
    Action("Open1")->trigger();
  }
  static std::string SettingsOf(const std::string& config) {
    return ReadBytes(RunSettingsFileName(config));
  }
};

TEST_F(RunSettingsWindowTest, EverySaveWritesTheControlsBesideTheConfiguration) {
  const std::string a = Config("a.orbz");
  WriteStart(a);
  Create();
  SetControls(PesTaonsCool());

  Action("Save1")->trigger();
  EXPECT_EQ(SettingsOf(a), FormatRunSettings(PesTaonsCool()));

  StepSettings pe;
  pe.Formula.Formula = FormulaKind::PE;
  SetControls(pe);
  const std::string b = File("b.orbz");
  prompts.SaveAnswers = {QString::fromStdString(b)};
  Action("Saveas1")->trigger();
  EXPECT_EQ(SettingsOf(b), FormatRunSettings(pe));
  EXPECT_EQ(SettingsOf(a), FormatRunSettings(PesTaonsCool()));  // the old one stays

  const std::string c = File("c.orbz");
  prompts.SaveAnswers = {QString::fromStdString(c)};
  Child<QToolButton>("Null00")->click();
  EXPECT_EQ(SettingsOf(c), FormatRunSettings(pe));

  // The editing dialog's OK, as the program wires it.
  TEditDlg dialog(state, prompts, [this] { return form->TaonMode(); }, form.get());
  QObject::connect(&dialog, &TEditDlg::ConfigurationSaved, form.get(), &MainForm::EditDialogSaved);
  const std::string d = File("d.orbz");
  prompts.SaveAnswers = {QString::fromStdString(d)};
  SetControls(PesTaonsCool());
  dialog.show();
  dialog.OKBtnClick();
  EXPECT_EQ(SettingsOf(d), FormatRunSettings(PesTaonsCool()));
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  EXPECT_TRUE(prompts.Informations.isEmpty());
}

TEST_F(RunSettingsWindowTest, OpenStartUpAndRevertApplyTheSettings) {
  // The session the users met: PES running, then a file meant for E and gravons.
  const std::string pair = Config("pair.orbz");
  StepSettings e;  // E, Gravoscope, nothing omitted, no Cool
  WriteRunSettings(pair, e);
  Create();
  SetControls(PesTaonsCool());
  Open(pair);
  EXPECT_EQ(Controls(), e);

  // Start-up with the file named in the start file.
  WriteRunSettings(pair, PesTaonsCool());
  form.reset();
  Create();
  EXPECT_EQ(Controls(), PesTaonsCool());
  EXPECT_TRUE(prompts.Informations.isEmpty());

  // Revert to Saved reads the settings again.
  SetControls(e);
  Action("RevertToSaved1")->trigger();
  EXPECT_EQ(Controls(), PesTaonsCool());
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(RunSettingsWindowTest, WithoutASettingsFileTheControlsStay) {
  const std::string plain = Config("elsewhere.orbz");
  Create();
  SetControls(PesTaonsCool());
  Open(plain);
  EXPECT_EQ(state.CurrentFileName, plain);
  EXPECT_EQ(Controls(), PesTaonsCool());
  EXPECT_TRUE(prompts.Informations.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(RunSettingsFileName(plain)));  // opening writes none
}

TEST_F(RunSettingsWindowTest, AMalformedFileIsReportedOnceAndNeverBlocksTheLoad) {
  const std::string bad = Config("bad.orbz");
  WriteBytes(RunSettingsFileName(bad), "[Run]\nFormula=PES\nMode=Taoscope\n");
  Create();
  SetControls(PesTaonsCool());
  Open(bad);
  EXPECT_EQ(state.CurrentFileName, bad);
  EXPECT_EQ(state.Table.X[1], 0.25L);
  EXPECT_EQ(Controls(), PesTaonsCool());
  ASSERT_EQ(prompts.Informations.size(), 1);
  EXPECT_EQ(prompts.Informations[0],
            "The run settings in " + QString::fromStdString(RunSettingsFileName(bad)) +
                " were not used (after line 3: Omit16 is missing); the formula, mode and Cool "
                "stay as they are.");
  EXPECT_TRUE(prompts.Errors.isEmpty());

  // At start-up too: reported, and the configuration is shown.
  form.reset();
  prompts.Informations.clear();
  Create();
  EXPECT_FALSE(state.DisplayMode);
  EXPECT_EQ(state.Table.X[1], 0.25L);
  EXPECT_EQ(prompts.Informations.size(), 1);
}

TEST_F(RunSettingsWindowTest, ASettingsFileThatCannotBeWrittenIsSaidButTheSaveStands) {
  const std::string a = Config("a.orbz");
  WriteStart(a);
  Create();
  std::filesystem::create_directory(RunSettingsFileName(a));  // a folder in its place
  Action("Save1")->trigger();
  EXPECT_TRUE(prompts.Errors.isEmpty());
  ASSERT_EQ(prompts.Informations.size(), 1);
  EXPECT_TRUE(prompts.Informations[0].startsWith(
      "The configuration was saved, but its run settings could not be kept beside it: "));
}

TEST_F(RunSettingsWindowTest, UntickedNothingIsWrittenAndTheControlsStay) {
  RememberKeeping(false);
  const std::string a = Config("a.orbz");
  WriteRunSettings(a, PesTaonsCool());
  WriteStart(a);
  Create();
  QAction* keep = Action("KeepRunSettings1");
  EXPECT_TRUE(keep->isCheckable());
  EXPECT_FALSE(keep->isChecked());
  EXPECT_EQ(Controls(), StepSettings{});  // the start-up load left them

  StepSettings pe;
  pe.Formula.Formula = FormulaKind::PE;
  pe.Formula.Omit35 = true;
  SetControls(pe);
  Open(a);
  EXPECT_EQ(Controls(), pe);
  Action("RevertToSaved1")->trigger();
  EXPECT_EQ(Controls(), pe);

  // Save and Save As write the configuration alone.
  const std::string before = SettingsOf(a);
  Action("Save1")->trigger();
  EXPECT_EQ(SettingsOf(a), before);
  const std::string b = File("b.orbz");
  prompts.SaveAnswers = {QString::fromStdString(b)};
  Action("Saveas1")->trigger();
  EXPECT_TRUE(std::filesystem::exists(b));
  EXPECT_FALSE(std::filesystem::exists(RunSettingsFileName(b)));
  // A malformed file is not looked at either.
  WriteBytes(RunSettingsFileName(a), "[Run]\nFormula=Q\n");
  Open(a);
  EXPECT_TRUE(prompts.Informations.isEmpty());
  EXPECT_TRUE(prompts.Errors.isEmpty());
}

TEST_F(RunSettingsWindowTest, TheTickIsRememberedBetweenStarts) {
  RememberKeeping(false);
  const std::string a = Config("a.orbz");
  WriteRunSettings(a, PesTaonsCool());
  WriteStart(a);
  Create();
  Action("KeepRunSettings1")->trigger();
  EXPECT_TRUE(Action("KeepRunSettings1")->isChecked());
  form.reset();
  Create();
  EXPECT_TRUE(Action("KeepRunSettings1")->isChecked());
  EXPECT_EQ(Controls(), PesTaonsCool());  // and the start-up load applied the file
  Action("KeepRunSettings1")->trigger();
  form.reset();
  Create();
  EXPECT_FALSE(Action("KeepRunSettings1")->isChecked());
  EXPECT_EQ(Controls(), StepSettings{});
}

}  // namespace
}  // namespace orbenza::testing

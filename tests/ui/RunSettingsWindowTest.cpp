// The run settings kept beside a configuration: written by Save, Save As, the
// velocity reset's save and the editing dialog's OK; applied by Open, the
// start-up load and Revert to Saved; a malformed file is reported once and
// ignored; no file leaves the controls alone.

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>

#include "state/RunSettingsFile.h"
#include "support/FormFixture.h"
#include "ui/EditDlg.h"

namespace orbenza::testing {
namespace {

RunSettings PesTaonsCool() {
  return {.Formula = RunFormula::PES, .TaonMode = true, .Omit2 = true, .Cool = true};
}

class RunSettingsWindowTest : public FormFixture {
 protected:
  std::string Config(const std::string& name) {
    const std::string path = File(name);
    WriteConfig(path, [](SimulationState& s) { PutParticle(s, 1, 0.25L, 0, 0); });
    return path;
  }
  void SetControls(const RunSettings& s) {
    const char* formula = s.Formula == RunFormula::E    ? "Exponential"
                          : s.Formula == RunFormula::PE ? "PolyExpon"
                                                        : "PolyExpSum";
    Child<QRadioButton>(formula)->setChecked(true);
    Child<QRadioButton>(s.TaonMode ? "Taoscope" : "Gravoscope")->setChecked(true);
    Child<QCheckBox>("CheckBox1")->setChecked(s.Omit16);
    Child<QCheckBox>("CheckBox2")->setChecked(s.Omit2);
    Child<QCheckBox>("CheckBox3")->setChecked(s.Omit35);
    Child<QCheckBox>("Cool")->setChecked(s.Cool);
  }
  RunSettings Controls() const {
    RunSettings s;
    s.Formula = Child<QRadioButton>("Exponential")->isChecked() ? RunFormula::E
                : Child<QRadioButton>("PolyExpon")->isChecked() ? RunFormula::PE
                                                                : RunFormula::PES;
    s.TaonMode = Child<QRadioButton>("Taoscope")->isChecked();
    s.Omit16 = Child<QCheckBox>("CheckBox1")->isChecked();
    s.Omit2 = Child<QCheckBox>("CheckBox2")->isChecked();
    s.Omit35 = Child<QCheckBox>("CheckBox3")->isChecked();
    s.Cool = Child<QCheckBox>("Cool")->isChecked();
    return s;
  }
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

  RunSettings pe;
  pe.Formula = RunFormula::PE;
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
  RunSettings e;  // E, Gravoscope, nothing omitted, no Cool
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
                " were not used (Omit16 is missing); the formula, mode and Cool stay as they are.");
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

}  // namespace
}  // namespace orbenza::testing

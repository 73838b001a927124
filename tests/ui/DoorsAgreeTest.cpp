// The window and orbenza-cli run the examples alike: with Run > Keep Run
// Settings with Files ticked, Open takes the settings kept beside the file,
// the controls the user changes override them one by one, and Run Steps
// leaves the configuration orbenza-cli run writes with the same settings
// given as options, byte for byte. Unticked, Open leaves the controls as they
// were. The cases are those every door is tested with (door_cases.txt).

#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/RunSettingsFile.h"
#include "exchange/RunSettingsText.h"
#include "support/FormFixture.h"

namespace orbenza::testing {
namespace {

struct DoorCase {
  std::string Example;
  int Steps = 0;
  std::vector<std::pair<std::string, std::string>> Given;  // name, value
  std::string Line;
};

std::vector<DoorCase> DoorCases() {
  std::ifstream in(ORBENZA_DOOR_CASES);
  std::vector<DoorCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    DoorCase c;
    c.Line = line;
    fields >> c.Example >> c.Steps;
    std::string given;
    while (fields >> given) {
      if (given == "-") continue;
      const std::size_t equals = given.find('=');
      c.Given.emplace_back(given.substr(0, equals), given.substr(equals + 1));
    }
    cases.push_back(c);
  }
  return cases;
}

// orbenza-cli's option for a given setting.
QStringList CliOptions(const DoorCase& c) {
  QStringList options;
  for (const auto& [name, value] : c.Given) {
    if (name == "cool") {
      options << (value == "on" ? "--cool" : "--no-cool");
    } else {
      options << "--" + QString::fromStdString(name) << QString::fromStdString(value);
    }
  }
  return options;
}

class DoorsAgreeTest : public FormFixture {
 protected:
  void Keep(bool on) {
    QSettings settings(QString::fromStdString(File("orbenza.conf")), QSettings::IniFormat);
    settings.setValue("Run/KeepRunSettings", on);
  }
  // The example with its commentary and run settings, copied into the folder.
  std::string CopyExample(const std::string& name) {
    for (const char* ending : {".orbz", "..run", "..txt"}) {
      std::filesystem::copy_file(std::filesystem::path(ORBENZA_EXAMPLES_DIR) / (name + ending),
                                 File(name + ending),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return File(name + ".orbz");
  }
  void Open(const std::string& path) {
    prompts.OpenAnswers.push_back(QString::fromStdString(path));
    Action("Open1")->trigger();
  }
  void SetControls(const StepSettings& s) const { SetRunControls(s); }
  StepSettings Controls() const { return RunControls(); }
};

TEST_F(DoorsAgreeTest, KeepingRunSettingsTheWindowRunsAsOrbenzaCliRun) {
  Keep(true);
  Create();
  const std::vector<DoorCase> cases = DoorCases();
  ASSERT_GE(cases.size(), 10u);
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string input = CopyExample(c.Example);
    const std::string byCli = File("cli.orbz"), byWindow = File("window.orbz");
    QProcess cli;
    cli.start(ORBENZA_CLI_PATH,
              QStringList{"run", QString::fromStdString(input), "-n", QString::number(c.Steps),
                          "-o", QString::fromStdString(byCli)} +
                  CliOptions(c));
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    // Open, then the user's own choices over the kept settings, then Run Steps.
    SetControls(StepSettings{});
    Open(input);
    StepSettings chosen = Controls();
    for (const auto& [name, value] : c.Given)
      exchange::ReadRunSetting(*exchange::FindRunSetting(name), value, chosen, name);
    SetControls(chosen);
    prompts.IntegerAnswers = {c.Steps};
    Action("RunSteps1")->trigger();
    ASSERT_EQ(state.TimeCounter, c.Steps);
    prompts.SaveAnswers = {QString::fromStdString(byWindow)};
    Action("Saveas1")->trigger();
    EXPECT_EQ(ReadBytes(byWindow), ReadBytes(byCli));
    // Save As kept the settings the run used beside the copy.
    EXPECT_EQ(ReadBytes(File("window..run")), exchange::FormatRunSettings(chosen));
  }
  EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('|').toStdString();
  EXPECT_TRUE(prompts.Informations.isEmpty());
}

TEST_F(DoorsAgreeTest, NotKeepingRunSettingsOpenLeavesTheControlsAsTheyWere) {
  Keep(false);
  Create();
  StepSettings mine;
  mine.Formula = {FormulaKind::PE, true, true, false, true};
  for (const DoorCase& c : DoorCases()) {
    SCOPED_TRACE(c.Example);
    SetControls(mine);
    Open(CopyExample(c.Example));
    EXPECT_EQ(state.CurrentFileName, File(c.Example + ".orbz"));
    EXPECT_EQ(Controls(), mine);
  }
}

}  // namespace
}  // namespace orbenza::testing

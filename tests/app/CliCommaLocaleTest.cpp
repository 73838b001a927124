// orbenza-cli run inside a process whose locale writes decimals with ',' (as a
// host program may set it): it reads its options and files and writes every
// output with '.', byte for byte as the program run on its own (the C locale).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "Cli.h"
#include "CliRunner.h"
#include "support/CommaLocale.h"

namespace orbenza::testing {
namespace {

// Each case is run twice with the same arguments, as a separate program through RunCli and inside
// the test process through cli::Main, with a folder of its own for each run. The files listed in
// Outputs are then read back from both folders and compared, so a file left out of that list goes
// unchecked. InFolder fills in the folder beforehand, and WithoutSeconds masks the run time in
// JSON text before the comparison.
struct CommandCase {
  std::vector<std::string> Args;     // "@" stands for the case's folder
  std::vector<std::string> Outputs;  // files the command writes there
};

// Must stay above kCases, whose initializer reads it: globals of one file are initialized in the
// order they are declared.
const std::string kExamples = ORBENZA_EXAMPLES_DIR;

const CommandCase kCases[] = {
    {{"import", kExamples + "/cluster.csv", "-o", "@/c.orbz", "--dt", "0.0005", "--ann", "0.02"},
     {"c.orbz"}},
    {{"run", kExamples + "/cluster.orbz", "-n", "12", "-f", "PES", "-m", "taon", "--dt", "0.0005",
      "--set", "slots=1-3:A=1.25", "--ignore-run-settings", "-o", "@/out.orbz", "--trajectory",
      "@/t.csv", "--trajectory", "@/t.xyz", "--every", "4", "--diagnostics", "@/d.csv",
      "--summary", "@/s.json", "-j", "1"},
     {"out.orbz", "t.csv", "t.xyz", "d.csv", "s.json"}},
    {{"export", kExamples + "/cluster.orbz", "-o", "@/e.csv"}, {"e.csv"}},
    {{"law", "-f", "PES", "-m", "taon", "--parity", "same", "--from", "0.5", "--to", "2.5",
      "--points", "9", "--C", "4.5", "-o", "@/law.csv"},
     {"law.csv"}},
};

// Only a leading "@/" is replaced, and substr(1) keeps the slash: "@/c.orbz" in folder
// "/tmp/alone0" becomes "/tmp/alone0/c.orbz". Other arguments pass through unchanged.
std::vector<std::string> InFolder(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> out;
  for (std::string arg : args) {
    if (arg.rfind("@/", 0) == 0) arg = folder + arg.substr(1);
    out.push_back(arg);
  }
  return out;
}

// The argv pointers point into the strings of words, so words must be complete before they are
// taken and must outlive the call. The closing null pointer is not counted in argc.
int RunInProcess(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"orbenza-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return cli::Main(static_cast<int>(words.size()), argv.data());
}

// The run's wall-clock time differs between two runs; its text must still be
// written with '.'.
std::string WithoutSeconds(const std::string& json) {
  // Checked before masking, on the untouched text. With "1,234567" the scan below would stop at
  // the comma and leave ",234567" behind.
  EXPECT_THAT(json, ::testing::ContainsRegex("\"seconds\": [0-9]+\\.[0-9]{6}[,}]"));
  const std::string key = "\"seconds\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return json;
  std::size_t end = at + key.size();
  while (end < json.size() && (std::isdigit(static_cast<unsigned char>(json[end])) || json[end] == '.'))
    ++end;
  return json.substr(0, at) + key + "S" + json.substr(end);
}

TEST(CliCommaLocale, ReadsAndWritesNumbersWithAPointAsOnItsOwn) {
  TempFolder folder;
  const CommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << kNoCommaLocale;
  int index = 0;
  for (const CommandCase& c : kCases) {
    SCOPED_TRACE(c.Args[0]);
    const std::string alone = folder.Path("alone" + std::to_string(index));
    // The increment sits in the second name only, so both folders of a case share one number, as
    // in alone0 and hosted0.
    const std::string hosted = folder.Path("hosted" + std::to_string(index++));
    std::filesystem::create_directory(alone);
    std::filesystem::create_directory(hosted);
    const CliResult reference = RunCli(InFolder(c.Args, alone));
    ASSERT_EQ(reference.ExitCode, 0) << reference.Err;
    ::testing::internal::CaptureStdout();
    const int exitCode = RunInProcess(InFolder(c.Args, hosted));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(exitCode, 0) << out;
    if (c.Args[0] == "run") {
      // This line holds timings, so the two runs are matched against one pattern instead of
      // against each other.
      const auto line = ::testing::MatchesRegex(
          "12 steps in [0-9]+\\.[0-9]{3} s, [0-9]+ steps/s, 18 slots present, 0 annihilations\n");
      EXPECT_THAT(reference.Out, line);
      EXPECT_THAT(out, line);
    }
    for (const std::string& name : c.Outputs) {
      SCOPED_TRACE(name);
      std::string expected = ReadBytes(alone + "/" + name);
      std::string actual = ReadBytes(hosted + "/" + name);
      if (name.ends_with(".json")) {
        expected = WithoutSeconds(expected);
        actual = WithoutSeconds(actual);
      }
      EXPECT_EQ(actual, expected);
    }
  }
}

}  // namespace
}  // namespace orbenza::testing

// Files that cannot be read or written: exit code 2, a message naming the
// file, and no output left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRunner.h"

namespace orbenza::testing {
namespace {

// One failing command line. The expected error text is put together from Message and the full path
// of Named, so the test also proves that the right one of several files is blamed.
struct FileCase {
  std::string Name;
  // "@" an existing configuration, "%" an existing table, other names are
  // files of the test's folder.
  std::vector<std::string> Args;
  std::string Message;  // then ": " and the named file
  std::string Named;
  // Outputs that must not exist afterwards, including those that could have been written had the
  // other file been in order.
  std::vector<std::string> NotWritten;
};

// googletest finds this by argument-dependent lookup and uses it to show the parameter; it has to
// stay in the namespace of FileCase.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.Name; }

class CliFileError : public ::testing::TestWithParam<FileCase> {};

TEST_P(CliFileError, ExitsWithTwoNamingTheFileAndWritesNothing) {
  TempFolder folder;
  SaveState(MakeState({{.Slot = 1}, {.Slot = 2, .X = 1}}), folder.Path("good.orbz"));
  // A whole configuration is 6688 bytes, so this one lacks just its last byte, the smallest cut a
  // reader could overlook.
  WriteBytes(folder.Path("short.orbz"), ReadBytes(folder.Path("good.orbz")).substr(0, 6687));
  // A header with no rows is enough of a table here: the case that imports it is expected to fail
  // on its output, not on its input.
  WriteBytes(folder.Path("good.csv"), "slot,present,A,B,C,D,F,X,Y,Z,Ux,Uy,Uz\n");
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().Args) {
    if (arg == "@") {
      args.push_back(folder.Path("good.orbz"));
    } else if (arg == "%") {
      args.push_back(folder.Path("good.csv"));
    } else if (arg.find('.') != std::string::npos) {
      args.push_back(folder.Path(arg));
    } else {
      args.push_back(arg);
    }
  }
  CliResult r = RunCli(args);
  EXPECT_EQ(r.ExitCode, 2);
  // The whole of standard error is compared, so a second message or a usage text would fail the
  // test too.
  EXPECT_EQ(r.Err,
            "orbenza-cli: " + GetParam().Message + ": " + folder.Path(GetParam().Named) + "\n");
  EXPECT_EQ(r.Out, "");
  for (const std::string& name : GetParam().NotWritten) EXPECT_FALSE(Exists(folder.Path(name)));
}

// The two run cases with a missing output folder mirror each other: one output is fine, the other
// cannot be created, and the fine one must not appear either. The last argument names each test
// after its case, so Name has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CliFileError,
    ::testing::Values(
        FileCase{"RunMissing",
                 {"run", "missing.orbz", "-o", "out.orbz", "--trajectory", "t.csv"},
                 "File not found",
                 "missing.orbz",
                 {"out.orbz", "t.csv"}},
        FileCase{"RunShort",
                 {"run", "short.orbz", "-o", "out.orbz"},
                 "Read beyond end of file",
                 "short.orbz",
                 {"out.orbz"}},
        FileCase{"ShowMissing", {"show", "missing.orbz"}, "File not found", "missing.orbz", {}},
        FileCase{"ShowShort", {"show", "short.orbz"}, "Read beyond end of file", "short.orbz", {}},
        FileCase{"ExportShort",
                 {"export", "short.orbz", "-o", "out.csv"},
                 "Read beyond end of file",
                 "short.orbz",
                 {"out.csv"}},
        FileCase{"ImportMissing",
                 {"import", "missing.csv", "-o", "out.orbz"},
                 "File not found",
                 "missing.csv",
                 {"out.orbz"}},
        FileCase{"RunOutputFolderMissing",
                 {"run", "@", "-o", "no/out.orbz", "--trajectory", "t.csv"},
                 "File not found",
                 "no/out.orbz",
                 {"t.csv"}},
        FileCase{"RunTrajectoryFolderMissing",
                 {"run", "@", "-o", "out.orbz", "--trajectory", "no/t.csv"},
                 "File not found",
                 "no/t.csv",
                 {"out.orbz"}},
        FileCase{"ExportOutputFolderMissing",
                 {"export", "@", "-o", "no/out.csv"},
                 "File not found",
                 "no/out.csv",
                 {}},
        FileCase{"ImportOutputFolderMissing",
                 {"import", "%", "-o", "no/out.orbz"},
                 "File not found",
                 "no/out.orbz",
                 {}}),
    [](const auto& info) { return info.param.Name; });

// Both output options take the same check. Empty standard output shows that no run was reported,
// and the folder must still be there rather than replaced by a file.
TEST(CliFileError, AnOutputThatIsAFolderIsReportedBeforeTheRunAndKept) {
  for (const std::string option : {"-o", "--trajectory"}) {
    SCOPED_TRACE(option);
    // A new folder for each option, so nothing left by the first pass can influence the second.
    TempFolder folder;
    SaveState(MakeState({{.Slot = 1}}), folder.Path("good.orbz"));
    std::filesystem::create_directory(folder.Path("dir"));
    CliResult r = RunCli({"run", folder.Path("good.orbz"), option, folder.Path("dir")});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "orbenza-cli: Is a directory: " + folder.Path("dir") + "\n");
    EXPECT_EQ(r.Out, "");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("dir")));
  }
}

// Runs good.orbz of `folder` for two steps with the final configuration and the
// trajectory written through the links link-real.orbz and link-real.csv.
CliResult RunThroughLinks(const TempFolder& folder) {
  return RunCli({"run", folder.Path("good.orbz"), "-n", "2", "-o", folder.Path("link-real.orbz"),
                 "--trajectory", folder.Path("link-real.csv")});
}

TEST(CliFileError, OutputsThroughASymbolicLinkReplaceTheFileItLeadsTo) {
  TempFolder folder;
  SaveState(MakeState({{.Slot = 1, .Ux = 1}}), folder.Path("good.orbz"));
  for (const std::string name : {"real.orbz", "real.csv"}) {
    WriteBytes(folder.Path(name), "old");
    // The link target is a full path here; the test after this one uses a bare name, so both kinds
    // of link are covered.
    std::filesystem::create_symlink(folder.Path(name), folder.Path("link-" + name));
  }
  const CliResult r = RunThroughLinks(folder);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  for (const std::string name : {"real.orbz", "real.csv"}) {
    SCOPED_TRACE(name);
    // Renaming a finished file onto the link's own name would turn the link into a regular file
    // and leave the target with its old content. This check and the next one rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link-" + name)));
    EXPECT_NE(ReadBytes(folder.Path(name)), "old");
    EXPECT_EQ(ReadBytes(folder.Path(name)), ReadBytes(folder.Path("link-" + name)));
  }
}

// The links exist but their targets do not, so an existence check on the link's path says no
// although the link is there.
TEST(CliFileError, OutputsThroughADanglingLinkCreateTheFileItNames) {
  TempFolder folder;
  SaveState(MakeState({{.Slot = 1, .Ux = 1}}), folder.Path("good.orbz"));
  // The target is a bare name, which the system resolves from the folder of the link and not from
  // the working directory. The new files must therefore appear beside the links.
  for (const std::string name : {"real.orbz", "real.csv"})
    std::filesystem::create_symlink(name, folder.Path("link-" + name));
  const CliResult r = RunThroughLinks(folder);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  for (const std::string name : {"real.orbz", "real.csv"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link-" + name)));
    // Looks at the target's own name, not at the link, so it holds only if the file was created
    // where the link points.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path(name)));
    EXPECT_FALSE(ReadBytes(folder.Path(name)).empty());
  }
}

TEST(CliFileError, ReplacedOutputsKeepTheirPermissionBits) {
  TempFolder folder;
  SaveState(MakeState({{.Slot = 1, .Ux = 1}}), folder.Path("good.orbz"));
  for (const std::string name : {"out.orbz", "out.csv"}) {
    WriteBytes(folder.Path(name), "old");
    // Mode 0640 plus the set-user-ID bit. A new file under the common umask 022 would get 0644, so
    // finding 0640 afterwards means the bits came from the file that was replaced.
    std::filesystem::permissions(folder.Path(name), std::filesystem::perms(04640));
  }
  CliResult r = RunCli({"run", folder.Path("good.orbz"), "-n", "2", "-o", folder.Path("out.orbz"),
                        "--trajectory", folder.Path("out.csv")});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  for (const std::string name : {"out.orbz", "out.csv"}) {
    SCOPED_TRACE(name);
    // Without this a run that never touched the files would pass the check of their bits.
    EXPECT_NE(ReadBytes(folder.Path(name)), "old");
    // permissions() also reports the special bits, so equality with 0640 demands that read and
    // write bits are kept and the set-user-ID bit is gone.
    EXPECT_EQ(std::filesystem::status(folder.Path(name)).permissions(),
              std::filesystem::perms(0640));
  }
}

}  // namespace
}  // namespace orbenza::testing

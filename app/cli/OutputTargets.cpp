/*
 * Decides whether two paths lead to one file and uses that to refuse clashing outputs.
 * CheckOutputTargets collects the outputs given, then compares each with the input and with those
 * before it. SameFile asks the file system when both files exist and compares resolved paths when
 * neither does. CheckOutputsWritable is a separate pass that hands each given path to file_io.
 */
#include "OutputTargets.h"

#include <filesystem>

#include "state/FileIo.h"

namespace orbenza::cli {

namespace {

// `path` made absolute and free of ".", ".." and links, also where the end of
// a link does not exist yet (a write through it creates the file linked to).
std::filesystem::path Resolved(const std::string& path) {
  namespace fs = std::filesystem;
  // Bounds the loop below, which would otherwise never end on links that form a circle, such as a
  // -> b -> a.
  constexpr int kMaxLinkHops = 40;
  std::error_code ignored;
  fs::path p = fs::absolute(path, ignored);
  for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(p, ignored); ++hop) {
    const fs::path target = fs::read_symlink(p, ignored);
    // A relative target counts from the folder of the link: /d/out pointing to "x.csv" becomes
    // /d/x.csv.
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return fs::weakly_canonical(p, ignored);
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ea, eb;
  const bool aExists = fs::exists(a, ea), bExists = fs::exists(b, eb);
  // Both checks follow links, so a path that leads to a file and one that leads nowhere cannot
  // mean the same file.
  if (aExists != bExists) return false;
  // Compares the files themselves rather than their names, so two hard links to one file count as
  // the same.
  if (aExists) return fs::equivalent(a, b, ea);
  return Resolved(a) == Resolved(b);
}

void CheckOutputTargets(const ParsedArgs& args, const std::vector<OutputOption>& options,
                        const std::string& input) {
  struct Target {
    std::string Option, Path;
    bool Configuration;
  };
  std::vector<Target> targets;
  for (const OutputOption& option : options)
    if (auto path = args.Value(option.Long))
      if (!file_io::IsSpecialFile(*path))
        targets.push_back({"--" + option.Long, *path, option.Configuration});
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    // An input of "-" is not treated as a path, so an output is not compared with it.
    if (!t.Configuration && input != "-" && SameFile(t.Path, input))
      throw UsageError(t.Option + " names the input file '" + t.Path + "'");
    // Comparing with earlier targets alone covers each pair once and puts the option listed first
    // at the front of the message.
    for (std::size_t j = 0; j < i; ++j)
      if (SameFile(targets[j].Path, t.Path))
        throw UsageError(targets[j].Option + " and " + t.Option + " name the same file '" +
                         t.Path + "'");
  }
}

void CheckOutputsWritable(const ParsedArgs& args, const std::vector<OutputOption>& options) {
  for (const OutputOption& option : options)
    if (auto path = args.Value(option.Long)) file_io::CheckReplaceable(*path);
}

}  // namespace orbenza::cli

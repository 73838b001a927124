#pragma once
// The resume point of a run with --checkpoint: "CK..resume" beside CK.orbz
// (named by the commentary file's rule, as NAME..run is), replaced atomically
// after each write of the checkpoint. It holds, one "key=value" per line
// after a first comment line, what `run CK.orbz --continue` needs to go on
// so that every output ends as an uninterrupted run's: the step, the steps
// asked for, the five run settings in their one spelling, the source named
// in the outputs' headers, the configuration of that step (its 6688 bytes in
// hex, as CK.orbz holds them once written), the run's options with absolute
// paths ("arg=" lines, in order), and each output's own keys ("trajectory.",
// "diagnostics.", ...): the file it is writing, its length at that step,
// running maxima and minima. In a value, '%', CR and LF are written %25,
// %0D and %0A.

#include <string>
#include <utility>
#include <vector>

namespace orbenza::cli {

class ResumeRecord {
 public:
  // Sets `key` (replacing an earlier value).
  void Set(const std::string& key, std::string value);
  // Adds one more value of a repeated key.
  void Add(const std::string& key, std::string value);
  bool Has(const std::string& key) const;
  // The value of `key`; throws IoError naming `file` when it is missing.
  const std::string& Get(const std::string& key) const;
  std::vector<std::string> All(const std::string& key) const;

  std::string Text() const;
  // Reads Text(); throws IoError naming `file` for a line without '='.
  static ResumeRecord Parse(const std::string& text, const std::string& file);

 private:
  std::string file_;  // for messages: the file read, when read
  std::vector<std::pair<std::string, std::string>> entries_;
};

// "ck.orbz" -> "ck..resume", by the commentary file's rule.
std::string ResumeFileName(const std::string& checkpoint);

// Lower-case hex of `bytes`, and back (false for text that is not hex).
std::string HexText(const unsigned char* bytes, std::size_t size);
bool ReadHex(const std::string& text, unsigned char* bytes, std::size_t size);

}  // namespace orbenza::cli

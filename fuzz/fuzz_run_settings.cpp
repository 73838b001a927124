// Any bytes as a run-settings file (NAME..run): the parser either takes six
// settings or says why not, never both; settings it takes, written again in
// the program's own layout, read back as the same settings; and the file read
// through LoadRunSettings gives what the text gives, bounded by its size cap.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "exchange/RunSettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbenza;
  using namespace orbenza::exchange;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const RunSettingsParse parsed = ParseRunSettings(text);
  FUZZ_CHECK(parsed.Settings.has_value() == parsed.Problem.empty(), parsed.Problem);
  if (parsed.Settings) {
    const RunSettingsParse again = ParseRunSettings(FormatRunSettings(*parsed.Settings));
    FUZZ_CHECK(again.Settings == parsed.Settings, "formatted settings read back the same");
  }

  const std::string folder = fuzz::ScratchFolder();
  fuzz::WriteFile(folder + "/in..run", text);
  const RunSettingsLoad load = LoadRunSettings(folder + "/in.orbz");
  FUZZ_CHECK(load.Path == folder + "/in..run", load.Path);
  if (size > kRunSettingsMaxBytes) {
    FUZZ_CHECK(load.Status == RunSettingsStatus::Malformed, "an oversized file is refused");
  } else if (parsed.Settings) {
    FUZZ_CHECK(load.Status == RunSettingsStatus::Loaded && load.Settings == *parsed.Settings,
               load.Problem);
  } else {
    FUZZ_CHECK(load.Status == RunSettingsStatus::Malformed && load.Problem == parsed.Problem,
               load.Problem);
  }
  return 0;
}

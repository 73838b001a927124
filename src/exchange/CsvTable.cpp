/*
 * Turns the simulation state into CSV text and back. Writing is one pass over the state. Reading
 * cuts the text into lines, sends each to the comment, header or row handler, and stores straight
 * into the caller's state. A failed check throws a TableError with the line and column, and what
 * earlier lines stored stays in the state. Both directions walk the same list of value columns, so
 * their order agrees.
 */
#include "exchange/CsvTable.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "state/NumberText.h"

namespace orbenza::exchange {

namespace {

// The value columns after slot and present, in header order.
constexpr const auto& kValueColumns = kStoredSlotValues;
// The 2 is for slot and present. kTableHeader spells its names separately, so a column added to
// the list must be added there too, in the same place.
constexpr std::size_t kColumnCount = 2 + kValueColumns.size();

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The fields are views into `line`, so its text must outlive them. A comma at the end gives one
// more, empty field: "1,2," gives "1", "2" and "".
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    auto comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  return quoted;
}

// Serves one read: it holds references to the name and the state, so both must outlive it.
class TableReader {
 public:
  TableReader(const std::string& name, SimulationState& state) : name_(name), state_(state) {}

  void Read(std::string_view text) {
    bool headerSeen = false;
    int lineNumber = 0;
    while (!text.empty()) {
      auto end = text.find('\n');
      std::string_view line = Trim(text.substr(0, end));
      // Without a line feed the rest of the text is the last line; otherwise end + 1 steps past
      // the line feed.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      // Counted before empty lines and comments are skipped, so messages give the line as an
      // editor shows it.
      line_ = ++lineNumber;
      if (line.empty()) continue;
      // Comments are taken before the header and between rows alike; when a key is repeated, the
      // last one holds.
      if (line.front() == '#') {
        ReadComment(Trim(line.substr(1)));
      } else if (!headerSeen) {
        ReadHeader(line);
        headerSeen = true;
      } else {
        ReadRow(line);
      }
    }
    if (!headerSeen) {
      line_ = lineNumber + 1;
      Fail(1, std::string("the header ").append(kTableHeader) + " is missing");
    }
  }

 private:
  [[noreturn]] void Fail(std::size_t column, const std::string& message) const {
    throw TableError(name_ + ": line " + std::to_string(line_) + ", column " +
                     std::to_string(column) + ": " + message);
  }

  Extended Number(std::string_view field, std::size_t column) const {
    if (auto value = ParseExact(field, '.')) return *value;
    Fail(column, Quoted(field) + " is not a valid floating point value");
  }

  int Whole(std::string_view field, std::size_t column, int low, int high,
            const std::string& what) const {
    int value = 0;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so the end has to be compared: "7.5"
    // reads as 7 but stops at the '.', and is refused. A number too large for int shows in `ec`.
    if (field.empty() || ec != std::errc() || ptr != field.data() + field.size() || value < low ||
        value > high)
      Fail(column, Quoted(field) + " is not a valid " + what + " (" + std::to_string(low) + " to " +
                       std::to_string(high) + ")");
    return value;
  }

  void ReadComment(std::string_view comment) {
    auto eq = comment.find('=');
    // A comment without '=' is a plain remark; a key that matches none of those below is passed
    // over as well.
    if (eq == std::string_view::npos) return;
    std::string_view key = Trim(comment.substr(0, eq));
    std::string_view value = Trim(comment.substr(eq + 1));
    if (key == "Dt") {
      state_.Dt = Number(value, 1);
    } else if (key == "AnnDistance") {
      state_.AnnDistance = Number(value, 1);
    } else if (key == "AnnEnabled") {
      state_.AnnEnabled = static_cast<std::uint8_t>(Whole(value, 1, 0, 255, "flag"));
    }
  }

  void ReadHeader(std::string_view line) {
    if (line != kTableHeader)
      Fail(1, std::string("expected the header ").append(kTableHeader) + ", found " + Quoted(line));
  }

  void ReadRow(std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < kColumnCount) Fail(fields.size() + 1, "missing field");
    if (fields.size() > kColumnCount) Fail(kColumnCount + 1, "extra field");
    int slot = Whole(fields[0], 1, 1, kSlotCount, "slot number");
    // Line numbers start at 1, so 0 means that the slot has not been read yet.
    if (firstLine_[slot] != 0)
      Fail(1, "slot " + std::to_string(slot) + " is repeated (first on line " +
                  std::to_string(firstLine_[slot]) + ")");
    auto present = static_cast<std::uint8_t>(Whole(fields[1], 2, 0, 255, "flag"));
    std::array<Extended, kValueColumns.size()> values{};
    // All numbers are read before the first store below, so a bad one leaves this slot as it was.
    // Columns count from 1 and two fields come before the values: c = 0 is fields[2], column 3.
    for (std::size_t c = 0; c < values.size(); ++c) values[c] = Number(fields[c + 2], c + 3);
    firstLine_[slot] = line_;
    state_.Table.Present[slot] = present;
    for (std::size_t c = 0; c < values.size(); ++c)
      (state_.Table.*kValueColumns[c])[slot] = values[c];
  }

  const std::string& name_;
  SimulationState& state_;
  int line_ = 0;
  SlotArray<int> firstLine_;
};

}  // namespace

std::string FormatTable(const SimulationState& state) {
  std::string text;
  for (auto [key, value] : {std::pair{"Dt", FormatExact(state.Dt, '.')},
                            std::pair{"AnnDistance", FormatExact(state.AnnDistance, '.')},
                            std::pair{"AnnEnabled", std::to_string(state.AnnEnabled)}}) {
    text.append("# ").append(key).append("=").append(value).append("\n");
  }
  text += kTableHeader;
  text += '\n';
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    text += std::to_string(slot);
    text += ',';
    text += std::to_string(state.Table.Present[slot]);
    for (const auto column : kValueColumns) {
      text += ',';
      text += FormatExact((state.Table.*column)[slot], '.');
    }
    text += '\n';
  }
  return text;
}

void ParseTable(std::string_view text, const std::string& name, SimulationState& state) {
  TableReader(name, state).Read(text);
}

}  // namespace orbenza::exchange

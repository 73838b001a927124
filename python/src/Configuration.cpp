/*
 * Gives Python a Configuration class over a simulation state, an optional commentary and the run
 * settings kept beside the file. Loading reads all three from one path, while saving writes the
 * state and the commentary. The slot arrays are exposed as views into the state, so Python edits
 * the fields directly and the raw record falls behind; it is therefore rebuilt from the fields
 * before its bytes are read, and the fields are reloaded after its bytes are replaced. Pickling
 * builds on that same pair of record functions and adds the commentary and the settings.
 */
#include "Configuration.h"

#include <pybind11/numpy.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "ConfigurationViews.h"
#include "Numbers.h"
#include "RunSettingsArgs.h"
#include "exchange/CsvTable.h"
#include "exchange/OpenConfiguration.h"
#include "exchange/OutputHeader.h"
#include "exchange/TextFiles.h"
#include "state/CommentFile.h"
#include "state/ConfigFile.h"
#include "state/Errors.h"
#include "state/FileIo.h"
#include "state/NumberText.h"

namespace orbenza::python {

namespace {

// The slot value arrays with the names of the configuration table's columns
// (after slot and present), in file order.
struct NamedValues {
  std::string name;
  // A pointer to member rather than to data, so one entry serves every Configuration.
  SlotArray<Extended> ParticleTable::*values;
};

// Names are cut from the table header and paired with kStoredSlotValues by position alone, so both
// must list the columns in the same order. With a header such as "slot,present,P,Q", two cuts
// leave "P,Q"; the first array is then named P and the second Q.
std::vector<NamedValues> ValueArrays() {
  std::vector<NamedValues> arrays;
  std::string_view header = exchange::kTableHeader;
  for (int skipped = 0; skipped < 2; ++skipped) header.remove_prefix(header.find(',') + 1);
  for (auto values : kStoredSlotValues) {
    const std::size_t comma = header.find(',');
    arrays.push_back({std::string(header.substr(0, comma)), values});
    // The last name has no comma after it. Without this case npos + 1 would wrap to 0 and leave
    // the header as it was, instead of emptying it.
    header.remove_prefix(comma == std::string_view::npos ? header.size() : comma + 1);
  }
  return arrays;
}

// Whether the regular file `name` starts as the program's tables do (the
// first line of an export, or the column names).
bool LooksLikeTable(const std::string& name) {
  std::error_code error;
  // The error_code form does not throw: a missing file simply is no table, and Load goes on to let
  // OpenConfiguration report it. A pipe or device is not opened here, so nothing is consumed from
  // it.
  if (!std::filesystem::is_regular_file(name, error)) return false;
  std::ifstream in(name, std::ios::binary);
  char head[64];
  in.read(head, sizeof head);
  // A file shorter than the buffer makes read() fail but still counts what arrived; gcount() keeps
  // the unset rest of `head` out of the comparison.
  const std::string_view text(head, static_cast<std::size_t>(in.gcount()));
  return text.starts_with("# orbenza ") || text.starts_with(exchange::kTableHeader);
}

bool NamedCsv(const std::string& name) {
  // Shorter names would make size() - 4 wrap around in the substr below.
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  // tolower is undefined for negative values, which a plain char can have for bytes above 127;
  // hence the cast.
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".csv";
}

// The table check comes first so that a table gets a message naming the right function rather than
// a complaint about its format. The commentary and settings are read only once the configuration
// itself has opened.
Configuration Load(py::handle path) {
  const std::string name = PathFrom(path);
  constexpr const char* kUseTable = "read a table with Configuration.from_csv";
  if (LooksLikeTable(name))
    throw IoError("Not a configuration file but a table: " + name + "; " + kUseTable);
  Configuration config;
  try {
    exchange::OpenConfiguration(config.State, name);
  } catch (const IoError& error) {
    // The hint is added only when the name suggests a table; any other failure is passed on
    // unchanged.
    if (!NamedCsv(name)) throw;
    throw IoError(std::string(error.what()) + "; " + kUseTable);
  }
  config.Comment = LoadComment(name);
  // Malformed settings do not fail the load: the status is kept, and KeptSettings raises when
  // run_settings is read.
  config.Kept = exchange::LoadRunSettings(name);
  return config;
}

py::object KeptSettings(const Configuration& config) {
  switch (config.Kept.Status) {
    case exchange::RunSettingsStatus::Loaded:
      // Python gets a copy, so changing it affects the configuration only if it is assigned to
      // run_settings again.
      return py::cast(config.Kept.Settings);
    case exchange::RunSettingsStatus::Malformed:
      throw py::value_error(exchange::MalformedRunSettingsMessage(config.Kept));
    case exchange::RunSettingsStatus::Absent:
      break;
  }
  return py::none();
}

// A fresh record replaces the old one whole, which also drops the path and problem of an earlier
// file. The cast runs before the assignment, so a value of the wrong type leaves the kept settings
// as they were.
void SetKeptSettings(Configuration& config, py::handle value) {
  exchange::RunSettingsLoad kept;
  if (!value.is_none()) {
    kept.Status = exchange::RunSettingsStatus::Loaded;
    kept.Settings = value.cast<StepSettings>();
  }
  config.Kept = kept;
}

// (status, settings or None, path, problem) for pickling.
py::tuple KeptState(const Configuration& config) {
  const bool loaded = config.Kept.Status == exchange::RunSettingsStatus::Loaded;
  // The status travels as its number, so renumbering the enumerators would change the meaning of
  // existing pickles.
  return py::make_tuple(static_cast<int>(config.Kept.Status),
                        loaded ? py::cast(config.Kept.Settings) : py::object(py::none()),
                        config.Kept.Path, config.Kept.Problem);
}

void SetKeptState(Configuration& config, const py::tuple& state) {
  const int status = state[0].cast<int>();
  // Malformed is taken as the highest status: an enumerator with a larger number would be refused
  // here until this bound is moved.
  if (status < 0 || status > static_cast<int>(exchange::RunSettingsStatus::Malformed))
    throw py::value_error("not a pickled configuration");
  config.Kept.Status = static_cast<exchange::RunSettingsStatus>(status);
  if (!state[1].is_none()) config.Kept.Settings = state[1].cast<StepSettings>();
  config.Kept.Path = state[2].cast<std::string>();
  config.Kept.Problem = state[3].cast<std::string>();
}

// The configuration goes first, so if writing it throws, the commentary is not touched. With no
// Comment set, nothing here writes or removes a commentary file, and the kept run settings are not
// written.
void Save(Configuration& config, py::handle path) {
  const std::string name = PathFrom(path);
  WriteConfiguration(config.State, name);
  if (config.Comment) SaveComment(name, *config.Comment);
}

Configuration FromCsv(py::handle path) {
  const std::string name = PathFrom(path);
  Configuration config;
  // The name is passed along with the text because TableError messages begin with it. Commentary
  // and run settings stay as the constructor left them.
  exchange::ParseTable(exchange::ReadTextFile(name), name, config.State);
  return config;
}

py::object ToCsv(const Configuration& config, py::object path) {
  // The first line names the run settings kept with the configuration.
  const std::string table =
      exchange::CsvHeaderLine(exchange::TableOrigin(config.State, config.Kept)) +
      exchange::FormatTable(config.State);
  if (path.is_none()) return py::str(table);
  // The whole table is formatted before the file is replaced, so a failure while building it
  // leaves the old file alone.
  file_io::ReplaceFile(PathFrom(path), table);
  return py::none();
}

// The commentary as text: the lines joined by "\n", read as UTF-8, or as Latin-1
// when they are not UTF-8 (as the window reads them).
py::object CommentText(const Configuration& config) {
  if (!config.Comment) return py::none();
  std::string bytes;
  for (std::size_t k = 0; k < config.Comment->size(); ++k) {
    // The newline goes between lines, not after them: "a", "", "b" gives "a\n\nb". No lines and
    // one empty line both give "".
    if (k > 0) bytes += '\n';
    bytes += (*config.Comment)[k];
  }
  PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                        "strict");
  if (text == nullptr) {
    // The failed decode leaves a Python error set, which must be cleared before the next call into
    // Python. Latin-1 gives every byte a character, so the second attempt does not fail over
    // content.
    PyErr_Clear();
    text = PyUnicode_DecodeLatin1(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "strict");
  }
  if (text == nullptr) throw py::error_already_set();
  // The decoders return a new reference; stealing it avoids a count that would never be released.
  return py::reinterpret_steal<py::object>(text);
}

// One line per "\n"-separated part, written as UTF-8 with CR LF; "" has no lines.
void SetCommentText(Configuration& config, py::object text) {
  // None removes the commentary, while "" leaves one that has no lines; saving and pickling tell
  // the two apart.
  if (text.is_none()) {
    config.Comment.reset();
    return;
  }
  if (!py::isinstance<py::str>(text))
    throw py::type_error("comment takes a str or None, not " +
                         py::str(py::type::handle_of(text).attr("__name__")).cast<std::string>());
  // Encoded strictly: a lone surrogate (from os.fsdecode, say) has no UTF-8.
  std::string plain;
  try {
    plain = py::bytes(text.attr("encode")("utf-8")).cast<std::string>();
  } catch (py::error_already_set& error) {
    // Only the encoding error becomes a ValueError; others, such as running out of memory, pass
    // through. Its `start` counts characters of the str, not bytes.
    if (!error.matches(PyExc_UnicodeEncodeError)) throw;
    const auto at = error.value().attr("start").cast<py::ssize_t>();
    throw py::value_error("comment holds a lone surrogate at character " + std::to_string(at) +
                          ", which UTF-8 cannot encode");
  }
  // Every CR goes, not just those before LF, because a stored line must hold no line end: "a\r\nb"
  // gives two lines, but "a\rb" gives the single line "ab".
  std::erase(plain, '\r');
  std::vector<std::string> lines;
  if (!plain.empty()) {
    std::size_t start = 0;
    // The part after the last newline is kept even when empty, so "a\n" gives "a" and "", which
    // CommentText joins back to "a\n". At the end `end` is npos, and substr cuts the too large
    // count to what is left.
    for (;;) {
      const std::size_t end = plain.find('\n', start);
      lines.push_back(plain.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  config.Comment = std::move(lines);
}

py::bytes RecordBytes(Configuration& config) {
  // Needed first: Python writes into the table and the global fields, not into the record, so the
  // bytes would otherwise lack those edits. This is why reading them takes a non-const
  // Configuration.
  SaveSnapshot(config.State);
  const auto& bytes = config.State.Record.Bytes;
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void SetRecordBytes(Configuration& config, const std::string& bytes) {
  auto& record = config.State.Record.Bytes;
  // The length is checked before anything is copied, so a wrong one leaves the configuration
  // unchanged, and memcpy stays within both buffers.
  if (bytes.size() != record.size())
    throw py::value_error("a configuration record has " + std::to_string(record.size()) +
                          " bytes, not " + std::to_string(bytes.size()));
  std::memcpy(record.data(), bytes.data(), record.size());
  // The fields that Python reads come from the state, not the record, so they must be reloaded
  // from the new bytes.
  LoadSnapshot(config.State);
}

std::string Describe(const Configuration& config) {
  int present = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) present += config.State.IsPresent(slot) ? 1 : 0;
  return "<orbenza.Configuration: " + std::to_string(present) + " of 60 slots present, dt " +
         FormatExact(config.State.Dt, '.') + ">";
}

void BindValueArray(py::class_<Configuration>& cls, const NamedValues& field) {
  // `field` lives only while the properties are being bound, so the lambdas keep their own copies
  // of the member pointer and, in the setter, of the name.
  auto values = field.values;
  const char* name = field.name.c_str();
  const std::string doc = std::string("Slot values ") + field.name +
                          ": np.longdouble array of 60, index 0 is slot 1. A view of the "
                          "configuration: writing an element changes it. Assigning takes 60 "
                          "values (or one for every slot) as np.longdouble, integers or text.";
  cls.def_property(
      name,
      [values](py::object self) {
        Configuration& config = self.cast<Configuration&>();
        // Passing `self` as the base makes numpy share this memory instead of copying it, and
        // keeps the Configuration alive as long as the array is.
        return py::array_t<long double>(kSlotCount, (config.State.Table.*values).data(), self);
      },
      [values, name = field.name](Configuration& config, py::handle given) {
        // All values are parsed into a local array first, so a bad one leaves the old values
        // whole. The copy goes into the same storage, so views taken earlier show the new values.
        const SlotValues parsed = SlotValuesFrom(given, name.c_str());
        std::memcpy((config.State.Table.*values).data(), parsed.data(), sizeof parsed);
      },
      doc.c_str());
}

}  // namespace

// Every slot is in use as far as the count goes; whether one holds a particle is up to its present
// flag alone.
Configuration::Configuration() {
  State.SlotCount = kSlotCount;
  State.Dt = kDefaultDt;
  State.AnnDistance = kDefaultAnnDistance;
}

// Copies only what a configuration holds. Commentary and run settings start empty, and the slot
// count comes from the constructor rather than from `state`.
Configuration Configuration::FromState(const SimulationState& state) {
  Configuration config;
  config.State.Table = state.Table;
  config.State.Dt = state.Dt;
  config.State.AnnDistance = state.AnnDistance;
  config.State.AnnEnabled = state.AnnEnabled;
  config.State.Record = state.Record;
  config.State.CurrentFileName = state.CurrentFileName;
  for (int slot = 1; slot <= kSlotCount; ++slot) config.State.Table.AlignCopies(slot);
  return config;
}

void BindConfiguration(py::module_& module) {
  py::class_<Configuration> cls(module, "Configuration", R"doc(
A configuration: 60 particle slots and the global parameters, as a configuration
file (*.orbz) holds them, with its commentary.

Configuration() has 60 empty slots with every value 0, dt 0.001, ann_distance
0.01 and annihilation off. Values are np.longdouble, the engine's own extended
type: they copy in and out without rounding.
)doc");
  // Pickle finds a class by its module and name, so the package orbenza must offer Configuration
  // under this name.
  cls.attr("__module__") = "orbenza";
  cls.def(py::init<>())
      .def_static("load", &Load, py::arg("path"),
                  "Reads a configuration file as File > Open does, with its commentary "
                  "(NAME..txt beside NAME.orbz) when there is one. Raises IoError.")
      .def("save", &Save, py::arg("path"),
           "Writes the configuration file (6688 bytes, replaced atomically) and, when "
           "`comment` is not None, its commentary. Raises IoError.")
      .def_static("from_csv", &FromCsv, py::arg("path"),
                  "Reads a table in the layout of `orbenza-cli export` (as `orbenza-cli "
                  "import` does). Raises IoError, TableError.")
      .def("to_csv", &ToCsv, py::arg("path") = py::none(),
           "The table of `orbenza-cli export`: returned as text, or written to `path` "
           "(replaced atomically). Raises IoError.")
      .def("to_bytes", &RecordBytes,
           "The 6688 bytes that save() writes (the configuration file), without the "
           "commentary.")
      .def_static(
          "from_bytes",
          [](py::handle data) {
            // Text is no record: "…".encode() would guess an encoding.
            if (py::isinstance<py::str>(data))
              throw py::type_error("from_bytes takes bytes (or a bytes-like object), not str");
            // Copies a bytes-like object into new bytes, or returns null with the Python error
            // already set; the new reference is taken over below.
            PyObject* bytes = PyBytes_FromObject(data.ptr());
            if (bytes == nullptr) throw py::error_already_set();
            Configuration config;
            SetRecordBytes(config, py::reinterpret_steal<py::bytes>(bytes).cast<std::string>());
            return config;
          },
          py::arg("data"),
          "A configuration from the 6688 bytes of a configuration file, as load() reads "
          "them (bytes, bytearray, memoryview). Raises TypeError for str, ValueError for "
          "another length.")
      .def("copy", [](const Configuration& config) { return Configuration(config); },
           "An independent copy.")
      .def("__copy__", [](const Configuration& config) { return Configuration(config); })
      .def("__deepcopy__",
           [](const Configuration& config, py::handle) { return Configuration(config); })
      .def_property(
          "present",
          [](const Configuration& config) {
            py::array_t<bool> flags(kSlotCount);
            for (int slot = 1; slot <= kSlotCount; ++slot)
              flags.mutable_at(slot - 1) = config.State.IsPresent(slot);
            // The array is a copy, so writing to an element would be lost without notice;
            // read-only, it raises an error instead.
            flags.attr("setflags")(py::arg("write") = false);
            return flags;
          },
          [](Configuration& config, py::handle given) {
            const auto flags = FlagsFrom(given, "present");
            // The count of flags serves as the count of bytes, so FlagsFrom must yield one byte
            // per flag. The bytes go in unchanged: a 2 stays a 2.
            std::memcpy(config.State.Table.Present.data(), flags.data(), flags.size());
          },
          "Which slots hold a particle: a read-only bool array of 60 (a copy), index 0 "
          "is slot 1. Assign 60 booleans, or flag bytes 0..255 as a file may hold them.")
      .def_property(
          "dt", [](const Configuration& config) { return ToLongDouble(config.State.Dt); },
          [](Configuration& config, py::handle value) { config.State.Dt = ExtendedFrom(value, "dt"); },
          "Time step Dt (np.longdouble; assign np.longdouble, an integer or decimal text).")
      .def_property(
          "ann_distance",
          [](const Configuration& config) { return ToLongDouble(config.State.AnnDistance); },
          [](Configuration& config, py::handle value) {
            config.State.AnnDistance = ExtendedFrom(value, "ann_distance");
          },
          "Annihilation distance AnnDistance, compared per coordinate (np.longdouble).")
      .def_property(
          "ann_enabled", [](const Configuration& config) { return config.State.AnnEnabled != 0; },
          [](Configuration& config, bool on) { config.State.AnnEnabled = on ? 1 : 0; },
          "Annihilation after each step.")
      .def_property("comment", &CommentText, &SetCommentText,
                    "The commentary text (lines joined by '\\n'), or None when there is none.")
      .def_property("run_settings", &KeptSettings, &SetKeptSettings,
                    "The run settings kept beside the file that load() read (NAME..run), a "
                    "RunSettings, or None when there were none. Simulation, run_summary and "
                    "diagnostics take each setting not given as an argument from here. A "
                    "malformed file raises ValueError naming the file and the line, here and "
                    "there (unless every setting is given); assign None to ignore it, or a "
                    "RunSettings.")
      .def("__repr__", &Describe)
      .def(py::pickle(
          [](Configuration& config) {
            py::object lines = py::none();
            if (config.Comment) {
              py::list raw;
              // Lines are pickled as bytes, since they need not be UTF-8 and decoding them as
              // Latin-1 would not bring back the same bytes through SetCommentText.
              for (const std::string& line : *config.Comment) raw.append(py::bytes(line));
              lines = raw;
            }
            return py::make_tuple(RecordBytes(config), lines, KeptState(config));
          },
          [](const py::tuple& pickled) {
            Configuration config;
            SetRecordBytes(config, pickled[0].cast<std::string>());
            if (!pickled[1].is_none()) {
              // Created before the loop, so that an empty list comes back as a commentary without
              // lines rather than as none.
              config.Comment.emplace();
              for (py::handle line : pickled[1]) config.Comment->push_back(line.cast<std::string>());
            }
            // A pickle with only the record and the commentary is accepted too, and leaves the run
            // settings as constructed.
            if (pickled.size() > 2) SetKeptState(config, pickled[2].cast<py::tuple>());
            return config;
          }));
  // The slot value properties follow the table header, so a column added there and in
  // kStoredSlotValues gets its property without a change here.
  for (const NamedValues& field : ValueArrays()) BindValueArray(cls, field);
  BindConfigurationViews(cls);
}

}  // namespace orbenza::python

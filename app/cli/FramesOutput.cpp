#include "FramesOutput.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "PngFile.h"
#include "state/Errors.h"
#include "state/NumberText.h"
#include "RenderOptions.h"
#include "state/FileIo.h"
#include "views/Render.h"
#include "views/Trails.h"

namespace orbenza::cli {

namespace {

// The pictures are drawn from a copy of the run's particle table, so that the
// drawing's scratch values never touch the run's state. Each frame is its own
// file, in place as soon as it is written: a failed run keeps the frames so far.
class FramesOutput : public RunOutput {
 public:
  FramesOutput(std::string folder, std::int64_t every, RenderOptions options)
      : folder_(std::move(folder)), every_(every), options_(options) {}

  void OnStart(const SimulationState& state, const StepSettings& settings,
               const exchange::OutputOrigin&) override {
    Prepare(state, settings);
    Sample(state, 0);
  }

  void Resume(const SimulationState& state, const StepSettings& settings,
              const exchange::OutputOrigin&, const ResumeRecord& resume,
              std::int64_t) override {
    Prepare(state, settings);
    if (options_.Trail)
      for (int slot = 1; slot <= kSlotCount; ++slot)
        if (resume.Has(TrailKey(slot))) ReadTrail(resume.Get(TrailKey(slot)), slot);
    frames_ = std::stoll(resume.Get("frames.count"));
    lastFrame_ = std::stoll(resume.Get("frames.last"));
  }

  // Frames are in place as soon as they are drawn; the trails' samples so far
  // go into the record, oldest first, "x y z;x y z;..." per slot.
  void Flush(ResumeRecord& resume) override {
    if (options_.Trail)
      for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::string text;
        for (const TrailStore::Point& p : picture_.Trails.Of(slot)) {
          if (!text.empty()) text += ';';
          text += FormatExact(p.X, '.') + ' ' + FormatExact(p.Y, '.') + ' ' +
                  FormatExact(p.Z, '.');
        }
        if (!text.empty()) resume.Set(TrailKey(slot), text);
      }
    resume.Set("frames.count", std::to_string(frames_));
    resume.Set("frames.last", std::to_string(lastFrame_));
  }

  void AfterStep(const SimulationState& state, std::int64_t done) override { Sample(state, done); }

  // The last complete step is a frame too.
  void Commit(const SimulationState& state, const RunEnd& end) override {
    if (end.Done != lastFrame_) Draw(state, end.Done);
  }

 private:
  // The picture of the run's settings and options, and the folder ready.
  void Prepare(const SimulationState& state, const StepSettings& settings) {
    taonMode_ = settings.Formula.TaonMode;
    picture_.SlotCount = state.SlotCount;
    ApplyRenderView(picture_, options_);
    if (options_.Trail) {
      picture_.Trails.SetSettings(*options_.Trail);
      picture_.View.ShowTrails = true;
    }
    file_io::MakeFolders(folder_);
    RemoveStaleFrames();
  }

  // Temporary files of frames ("frame-NNNNNN.png") that a killed run left.
  void RemoveStaleFrames() const {
    file_io::RemoveStaleTemporariesIn(folder_, [](const std::string& name) {
      return name.rfind("frame-", 0) == 0 && name.size() > 4 &&
             name.compare(name.size() - 4, 4, ".png") == 0;
    });
  }

  static std::string TrailKey(int slot) { return "frames.trail." + std::to_string(slot); }

  void ReadTrail(const std::string& text, int slot) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      const std::string point = text.substr(start, end - start);
      start = end + 1;
      const std::size_t a = point.find(' '), b = point.find(' ', a + 1);
      std::optional<Extended> x, y, z;
      if (a != std::string::npos && b != std::string::npos) {
        x = ParseExact(std::string_view(point).substr(0, a), '.');
        y = ParseExact(std::string_view(point).substr(a + 1, b - a - 1), '.');
        z = ParseExact(std::string_view(point).substr(b + 1), '.');
      }
      if (!x || !y || !z) throw IoError("Not a trail in the resume point: " + TrailKey(slot));
      picture_.Trails.Append(slot, {*x, *y, *z});
    }
  }

  void Sample(const SimulationState& state, std::int64_t step) {
    if (options_.Trail) SampleTrails(picture_.Trails, state, step);
    if (step % every_ == 0) Draw(state, step);
  }

  void Draw(const SimulationState& state, std::int64_t step) {
    picture_.Table = state.Table;
    lastFrame_ = step;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(frames_++));
    WritePng(folder_ + name, RenderPicture(picture_, options_.Width, options_.Height, taonMode_));
  }

  std::string folder_;
  std::int64_t every_;
  RenderOptions options_;
  bool taonMode_ = false;
  SimulationState picture_;
  std::int64_t frames_ = 0;
  std::int64_t lastFrame_ = 0;  // the step of the last frame written
};

std::unique_ptr<RunOutput> MakeFrames(const ParsedArgs& args) {
  const auto folder = args.Value("frames");
  if (!folder) {
    for (const OptionDef& def : RenderOptionDefs())
      if (args.Has(def.Long)) throw UsageError("--" + def.Long + " needs --frames");
    return nullptr;
  }
  RequireFramesFolderName(*folder, "--frames");
  return std::make_unique<FramesOutput>(*folder, EveryOption(args), ParseRenderOptions(args));
}

std::vector<OptionDef> FramesOptions() {
  std::vector<OptionDef> defs = RenderOptionDefs();
  defs.insert(defs.begin(), {"frames", 0, true});
  return defs;
}

}  // namespace

const RunOutputKind& FramesOutputKind() {
  static const RunOutputKind kind{
      FramesOptions(),
      "      --frames DIR        write the picture at step 0, every K steps (--every)\n"
      "                          and the last step as DIR/frame-000000.png,\n"
      "                          frame-000001.png, ... (PNG only); the\n"
      "                          dots take the colours of --mode; picture options:\n" +
          RenderOptionHelp(),
      MakeFrames};
  return kind;
}

}  // namespace orbenza::cli

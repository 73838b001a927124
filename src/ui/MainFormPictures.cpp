// Pictures that leave the window: View > Trails and Trail Settings, File >
// Export Picture and Record.

#include <QAction>
#include <QMenu>

#include "state/FileIo.h"
#include "ui/EditText.h"
#include "ui/MainForm.h"
#include "ui/QtOutputPrompts.h"
#include "ui/RecordProgress.h"
#include "ui/Recorder.h"
#include "ui/PngBytes.h"
#include "views/Pictures.h"
#include "views/Render.h"
#include "views/Trails.h"

namespace orbenza {
namespace {

constexpr const char* kRecordCaption = "Record\u2026";

// Inserts the new action in front of the given one; with a null before, Qt appends it at the end
// of the menu. The menu is the parent and so owns the action.
QAction* AddCommand(QMenu* menu, QAction* before, const char* name, const QString& caption,
                    const QKeySequence& shortcut = QKeySequence()) {
  auto* action = new QAction(caption, menu);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  menu->insertAction(before, action);
  return action;
}

// Through the programs' one file writer: replaced atomically, or written in
// place when the name is a device or a FIFO. A full disk or any other failure
// throws IoError naming the file and leaves the file that was there as it was.
void SavePng(const QImage& picture, const QString& name) {
  file_io::ReplaceFile(edit_text::FileNameText(name), EncodePng(picture, name));
}

}  // namespace

void MainForm::AddPictureCommands(QMenu* file) {
  // Before the separator that precedes Exit.
  QAction* before = file->actions().isEmpty() ? nullptr : file->actions().back();
  QAction* exportPicture = AddCommand(file, before, "ExportPicture1", "Export Picture\u2026",
                                      QKeySequence(Qt::CTRL | Qt::Key_E));
  record1_ = AddCommand(file, before, "Record1", kRecordCaption);
  connect(exportPicture, &QAction::triggered, this, [this] { ExportPicture1Click(); });
  connect(record1_, &QAction::triggered, this, [this] { Record1Click(); });
}

void MainForm::AddTrailCommands(QMenu* view) {
  trails1_ = AddCommand(view, nullptr, "Trails1", "Trails");
  trails1_->setCheckable(true);
  QAction* settings = AddCommand(view, nullptr, "TrailSettings1", "Trail Settings\u2026");
  connect(trails1_, &QAction::triggered, this, [this](bool ticked) { Trails1Click(ticked); });
  connect(settings, &QAction::triggered, this, [this] { TrailSettings1Click(); });
}

// The caller keeps ownership, so the object must live as long as the form may ask it. With null,
// the next AskOutputs call makes the form's own Qt prompts.
void MainForm::SetOutputPrompts(OutputPrompts* prompts) { outputPrompts_ = prompts; }

OutputPrompts& MainForm::AskOutputs() {
  if (!outputPrompts_) {
    ownOutputPrompts_ = std::make_shared<QtOutputPrompts>();
    outputPrompts_ = ownOutputPrompts_.get();
  }
  return *outputPrompts_;
}

void MainForm::Trails1Click(bool ticked) {
  Guard([&] {
    state_.View.ShowTrails = ticked;
    // Cleared on both ticking and unticking. SampleTrails adds nothing while trails are off, so
    // old points would otherwise be joined by a gap to the new ones.
    state_.Trails.Clear();
    RedrawView();
  });
}

void MainForm::TrailSettings1Click() {
  Guard([&] {
    const auto settings = AskOutputs().Trails(this, state_.Trails.Settings());
    if (!settings) return;
    state_.Trails.SetSettings(*settings);
    RedrawView();
  });
}

void MainForm::SampleTrails() {
  // The namespace must be written out, because inside the class the plain name finds this member
  // instead of the free function.
  if (state_.View.ShowTrails) orbenza::SampleTrails(state_.Trails, state_, state_.TimeCounter);
}

QImage MainForm::PictureOfSize(QSize size) const {
  if (size == surface_.Image().size()) return surface_.Image();
  // The same projection on a copy, scaled to the new width; the structure as it
  // stands on screen, without one more turn.
  SimulationState copy = state_;
  copy.View.Spin = {};
  // The cast comes before the division to keep the fraction: going from a width of 800 to 1000
  // gives a factor of 1.25.
  FitView(copy.View, static_cast<Extended>(size.width()) / surface_.Width(), size.width(),
          size.height());
  QImageSurface larger(font());
  larger.Resize(size.width(), size.height());
  Redraw(copy, larger, TaonMode());
  return larger.Image();
}

void MainForm::ExportPicture1Click() {
  Guard([&] {
    CatchUpRunPicture();
    const auto request = AskOutputs().ExportPicture(this, surface_.Image().size());
    if (!request) return;
    // A file that cannot be replaced fails before a large picture is drawn.
    file_io::CheckReplaceable(edit_text::FileNameText(request->FileName));
    SavePng(PictureOfSize(request->Size), request->FileName);
  });
}

void MainForm::Record1Click() {
  Guard([&] {
    // The same command starts and stops. recorder_ stays set until RecordingFinished clears it, so
    // a click in between cannot start a second recording.
    if (recorder_) {
      StopRecording();
      return;
    }
    const auto request = AskOutputs().Record(this);
    if (!request) return;
    recorder_ = new Recorder(*request, surface_.Image().size(), this);
    connect(recorder_, &Recorder::Finished, this,
            [this](bool ok, const QString& message) { RecordingFinished(ok, message); });
    // Made and connected once, then reused; connecting again for each recording would call
    // StopRecording several times per click.
    if (!recordProgress_) {
      recordProgress_ = new RecordProgress(this);
      connect(recordProgress_, &RecordProgress::StopClicked, this, [this] { StopRecording(); });
    }
    record1_->setText("Stop Recording");
    recordProgress_->show();
    // The first frame is taken whatever the step number. With Every at 10 and a start at step 7,
    // the frames are of steps 7, 10, 20 and so on.
    RecordFrame(true);
  });
}

void MainForm::RecordFrame(bool always) {
  if (!recorder_ || recorder_->Stopped()) return;
  if (!always && state_.TimeCounter % recorder_->Request().Every != 0) return;
  try {
    // ShowStepResult only marks the picture stale, so it is drawn here for the frames that are
    // really taken.
    CatchUpRunPicture();
    recorder_->AddFrame(surface_.Image());
    recordProgress_->ShowRecording(recorder_->FramesWritten(), recorder_->Request().Target);
  } catch (const std::exception& error) {
    // A failed recording ends and says why; the run goes on.
    recorder_->Stop(QString::fromStdString(error.what()));
  }
}

void MainForm::StopRecording() {
  // Also called by EndRunPictures, so a recording ends with the outermost run. Step1Click does not
  // call it, so single steps can be recorded one after another.
  if (recorder_ && !recorder_->Stopped()) recorder_->Stop();
}

void MainForm::RecordingFinished(bool ok, const QString& message) {
  record1_->setText(kRecordCaption);
  recordProgress_->ShowFinished(recorder_->FramesWritten(), recorder_->Request().Target, ok);
  // This runs inside the recorder's own Finished signal, so deletion waits for the event loop. The
  // frame count and target are read above, while recorder_ is still set.
  recorder_->deleteLater();
  recorder_ = nullptr;
  // The message comes last, when the caption and recorder_ are already reset for a new recording.
  if (!ok && !message.isEmpty()) prompts_.ShowError(this, message);
}

}  // namespace orbenza

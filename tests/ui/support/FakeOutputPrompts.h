#pragma once
// Answers for the picture commands' questions, set by the test; none set is
// "cancel". The sizes on screen that Export Picture offered are recorded.

#include <QList>
#include <optional>

#include "ui/OutputPrompts.h"

namespace orbenza::testing {

class FakeOutputPrompts : public OutputPrompts {
 public:
  std::optional<PictureRequest> PictureAnswer;
  std::optional<RecordRequest> RecordAnswer;
  std::optional<TrailSettings> TrailsAnswer;
  QList<QSize> OnScreenSizes;

  std::optional<PictureRequest> ExportPicture(QWidget*, QSize onScreen) override {
    OnScreenSizes << onScreen;
    return PictureAnswer;
  }
  std::optional<RecordRequest> Record(QWidget*) override { return RecordAnswer; }
  std::optional<TrailSettings> Trails(QWidget*, const TrailSettings&) override {
    return TrailsAnswer;
  }
};

}  // namespace orbenza::testing

#pragma once
// The picture commands' questions as Qt file dialogs and number boxes.

#include "ui/OutputPrompts.h"

namespace orbenza {

class QtOutputPrompts : public OutputPrompts {
 public:
  std::optional<PictureRequest> ExportPicture(QWidget* parent, QSize onScreen) override;
  std::optional<RecordRequest> Record(QWidget* parent) override;
  std::optional<TrailSettings> Trails(QWidget* parent, const TrailSettings& current) override;
};

}  // namespace orbenza

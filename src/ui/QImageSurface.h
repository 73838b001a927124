#pragma once
// A drawing surface on a QImage: the window shows the image, the views draw into it.

#include <QFont>
#include <QImage>

#include "views/DrawSurface.h"

namespace orbenza {

class QImageSurface : public DrawSurface {
 public:
  explicit QImageSurface(QFont font = QFont());

  // Makes the area width x height (black); the pen, brush and font colours stay.
  void Resize(int width, int height);
  const QImage& Image() const { return image_; }
  // Text is drawn without antialiasing, whatever the font's own strategy.
  void SetFont(const QFont& font);

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Rgb c) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  QImage image_;
  QFont font_;
};

}  // namespace orbenza

#include "ui/QImageSurface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace orbenza {
namespace {

QRgb ToQRgb(Rgb c) { return qRgb(c.R, c.G, c.B); }

// Glyphs in the font colour alone, as a bitmap font draws them: no blended edges.
QFont Unblended(QFont font) {
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

}  // namespace

QImageSurface::QImageSurface(QFont font)
    : image_(1, 1, QImage::Format_RGB32), font_(Unblended(std::move(font))) {
  image_.fill(Qt::black);
}

void QImageSurface::Resize(int width, int height) {
  image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image_.fill(Qt::black);
}

void QImageSurface::SetFont(const QFont& font) { font_ = Unblended(font); }

void QImageSurface::FillRect(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  if (left >= right || top >= bottom) return;
  const QRgb colour = ToQRgb(BrushColor());
  for (int y = top; y < bottom; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + left, line + right, colour);
  }
}

void QImageSurface::SetPixel(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(c);
}

void QImageSurface::TextOut(int x, int y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics(font_);
  const int width = metrics.horizontalAdvance(s), height = metrics.height();
  // A box that misses the area is not drawn; this also keeps its right and
  // bottom edges within int for corners far outside.
  if (x >= image_.width() || y >= image_.height() || static_cast<qint64>(x) + width <= 0 ||
      static_cast<qint64>(y) + height <= 0) {
    return;
  }
  QPainter painter(&image_);
  painter.setFont(font_);
  const QRect box(x, y, width, height);
  painter.fillRect(box, QColor(ToQRgb(BrushColor())));
  painter.setPen(QColor(ToQRgb(FontColor())));
  painter.drawText(QPoint(x, y + metrics.ascent()), s);
}

}  // namespace orbenza

/*
 * Paints the dialog's legend and the button glyph in code, so no image files are needed. Each
 * picture is drawn on a pixmap of fixed size that is filled first, because a new QPixmap has
 * undefined contents.
 */
#include "ui/EditDlgPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "views/SlotColours.h"

namespace orbenza {

QPixmap GravonLegend(const QFont& font) {
  QPixmap legend(80, 80);
  legend.fill(Qt::white);
  QPainter painter(&legend);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont heading = font;
  heading.setBold(true);
  painter.setFont(heading);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 2, 80, 16), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Gravons"));
  painter.setFont(font);
  // Each range takes a row of 19 pixels: the discs start at 22, 41 and 60, and the last one ends
  // at 74, inside the 80 pixels.
  int top = 22;
  for (const SlotColourRange& range : kGravonColours) {
    painter.setPen(Qt::black);
    painter.setBrush(QColor(range.Colour.R, range.Colour.G, range.Colour.B));
    painter.drawEllipse(QRect(8, top, 14, 14));
    painter.drawText(QRect(28, top - 1, 52, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 - %2").arg(range.First).arg(range.Last));
    top += 19;
  }
  return legend;
}

namespace {

// A stroke through three points on a transparent ground, so the button shows through around it.
QPixmap Tick(const QColor& colour) {
  QPixmap glyph(16, 16);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  QPainterPath path;
  path.moveTo(2.5, 8.5);
  path.lineTo(6.5, 12.5);
  path.lineTo(13.5, 3.5);
  painter.drawPath(path);
  return glyph;
}

}  // namespace

// Qt picks the pixmap by the button's state, so nobody has to swap icons.
QIcon YesGlyph() {
  QIcon icon;
  icon.addPixmap(Tick(QColor(0, 128, 0)), QIcon::Normal);
  icon.addPixmap(Tick(QColor(128, 128, 128)), QIcon::Disabled);
  return icon;
}

}  // namespace orbenza

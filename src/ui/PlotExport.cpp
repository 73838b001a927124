/*
 * Builds the export controls of a plot window and turns its data or its chart views into CSV, PNG
 * or SVG files. RunExport asks for a file name and hands it to a write callback; errors thrown
 * below it surface there as one message. ExportPicture and ExportSvg both add CaptionHeight to the
 * plot size to get the canvas, then leave the drawing to DrawPlots. DrawPlots works on the live
 * views, resizing each chart for the picture and back again. The finished bytes are gathered in
 * memory first, so the target file is replaced only after encoding has succeeded.
 */
#include "ui/PlotExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QStringList>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "dynamics/FormulaSettings.h"
#include "dynamics/Interaction.h"
#include "state/FileIo.h"
#include "ui/EditText.h"
#include "ui/PlotView.h"
#include "ui/Prompts.h"

namespace orbenza {

// The window is the context of both connections, so the handlers are no longer called once it is
// destroyed. The buttons have no parent until the caller puts them in a layout.
ExportButtons MakeExportButtons(QWidget* window, const std::function<void()>& csvClick,
                                const std::function<void()>& pngClick) {
  ExportButtons buttons{new QPushButton("Export CSV…"), new QPushButton("Export PNG…")};
  buttons.Csv->setObjectName("ExportCsv");
  buttons.Png->setObjectName("ExportPng");
  QObject::connect(buttons.Csv, &QPushButton::clicked, window, csvClick);
  QObject::connect(buttons.Png, &QPushButton::clicked, window, pngClick);
  return buttons;
}

namespace {

// The largest side of an exported picture (pixels).
constexpr int kLargestSide = 10000;

// Lays out what posted events would: the plots' layouts and their charts'.
void SettleLayouts() {
  // This delivers the posted events of every object in this thread, not just the charts', so other
  // handlers can run in the middle of an export.
  for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents();
}

// Resizing alone may leave the new layout to a later event; activating it places the chart's parts
// now, before they are rendered.
void ActivateChart(QChart& chart, QSizeF size) {
  chart.resize(size);
  if (QGraphicsLayout* layout = chart.layout()) layout->activate();
}

}  // namespace

PictureExportControls MakePictureExportControls(QWidget* window,
                                                const std::function<void()>& svgClick,
                                                Qt::Orientation captionSide) {
  PictureExportControls controls;
  controls.Svg = new QPushButton("Export SVG…");
  controls.Svg->setObjectName("ExportSvg");
  QObject::connect(controls.Svg, &QPushButton::clicked, window, svgClick);
  controls.Size = new QWidget;
  auto* boxes = new QHBoxLayout;
  boxes->setContentsMargins(0, 0, 0, 0);
  // A spin box shows its special text only at its minimum, so the range has to start at 0 for "as
  // shown" to appear and for ChosenSize to recognise it.
  for (QSpinBox** box : {&controls.Width, &controls.Height}) {
    *box = new QSpinBox;
    (*box)->setRange(0, kLargestSide);
    (*box)->setSpecialValueText("as shown");
    (*box)->setSuffix(" px");
    if (box == &controls.Height) boxes->addWidget(new QLabel("\u00d7"));
    boxes->addWidget(*box);
  }
  controls.Width->setObjectName("ExportWidth");
  controls.Height->setObjectName("ExportHeight");
  // The caption beside the boxes, or above them in a narrow column.
  QBoxLayout* row =
      captionSide == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel("Picture size"));
  row->addLayout(boxes);
  // Setting the layout makes Size the parent of the boxes and labels, so they are deleted with it.
  // Svg stays outside and needs its own place in the caller's layout.
  controls.Size->setLayout(row);
  return controls;
}

// The sides are chosen independently and the proportions are not kept: boxes at 1600 and 0 over an
// 800 by 600 widget give 1600 by 600.
QSize ChosenSize(const PictureExportControls& controls, const QWidget& shown) {
  const int width = controls.Width->value();
  const int height = controls.Height->value();
  return {width > 0 ? width : shown.width(), height > 0 ? height : shown.height()};
}

// The text wraps 8 pixels narrower than the plots, and 6 pixels are added for the gaps above and
// below it. At width 408 it wraps at 400, and 30 pixels of text give 36.
int CaptionHeight(const QWidget& charts, int width, const QString& caption) {
  if (caption.isEmpty()) return 0;
  const QFontMetrics metrics(charts.font());
  return metrics
             .boundingRect(QRect(0, 0, std::max(1, width - 8), 1 << 20), Qt::TextWordWrap, caption)
             .height() +
         6;
}

void DrawPlots(QPainter& painter, QWidget& charts, QSize size, const QString& caption) {
  SettleLayouts();
  const int captionHeight = CaptionHeight(charts, size.width(), caption);
  painter.fillRect(QRect(0, 0, size.width(), size.height() + captionHeight), Qt::white);
  painter.setPen(Qt::black);
  painter.setFont(charts.font());
  const QSize area = size;
  // Each axis has its own factor. Going from 800 by 600 to 1600 by 600, a view at x 400 that is
  // 400 wide lands at x 800, 800 wide, with its height unchanged.
  const double sx = static_cast<double>(area.width()) / std::max(1, charts.width());
  const double sy = static_cast<double>(area.height()) / std::max(1, charts.height());
  for (PlotView* view : charts.findChildren<PlotView*>()) {
    if (view->isHidden()) continue;
    // The geometry is relative to the view's parent, so this placement relies on the views sitting
    // directly in `charts`.
    const QRect g = view->geometry();
    const QRectF target(g.x() * sx, g.y() * sy, g.width() * sx, g.height() * sy);
    QChart& chart = *view->chart();
    const QSizeF shown = chart.size();
    // The chart is laid out for the picture's size, drawn, and given back its own.
    ActivateChart(chart, target.size());
    // The plot fits its ticks and titles to its new room, and is laid out again.
    SettleLayouts();
    ActivateChart(chart, target.size());
    // Source and target have the same size because the chart was resized first, so texts and lines
    // are drawn unstretched.
    view->scene()->render(&painter, target, QRectF(chart.pos(), target.size()));
    ActivateChart(chart, shown);
    SettleLayouts();
  }
  // The width must match the one in CaptionHeight, or the lines would break differently and no
  // longer fit the space reserved for them.
  if (captionHeight > 0)
    painter.drawText(QRect(4, area.height() + 3, std::max(1, size.width() - 8), captionHeight),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, caption);
}

// A cancelled prompt writes nothing and shows nothing. A callback reports failure by throwing
// something derived from std::exception, whose text is read as UTF-8.
void RunExport(Prompts& prompts, QWidget* parent, ExportKind kind,
               const std::function<void(const QString& path)>& write) {
  const bool csv = kind == ExportKind::Csv;
  const bool svg = kind == ExportKind::Svg;
  try {
    const auto name = prompts.ExportFileName(parent,
                                             csv   ? "CSV files (*.csv)"
                                             : svg ? "SVG images (*.svg)"
                                                   : "PNG images (*.png)",
                                             csv   ? "csv"
                                             : svg ? "svg"
                                                   : "png");
    if (name) write(*name);
  } catch (const std::exception& error) {
    prompts.ShowError(parent, QString::fromUtf8(error.what()));
  }
}

void ExportText(const QString& path, const std::string& text) {
  file_io::ReplaceFile(edit_text::FileNameText(path), text);
}

void ExportPicture(const QString& path, QWidget& charts, const QString& caption, QSize size) {
  const std::string name = edit_text::FileNameText(path);
  // Fails before the picture is drawn when the file cannot be replaced.
  file_io::CheckReplaceable(name);
  const bool shown = size.isEmpty();
  // Only a picture "as shown" follows the screen's pixel ratio: 800 by 600 at ratio 2, with a 36
  // pixel caption, becomes 1600 by 1272. A chosen size is taken as exact pixels, with the
  // caption's height on top.
  const double ratio = shown ? charts.devicePixelRatioF() : 1.0;
  if (shown) size = charts.size();
  const QSize whole(size.width(), size.height() + CaptionHeight(charts, size.width(), caption));
  QImage image((QSizeF(whole) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) throw std::runtime_error("The picture could not be encoded as PNG: " + name);
  // With the ratio set before painting starts, DrawPlots can keep to logical pixels whatever the
  // image's real resolution.
  image.setDevicePixelRatio(ratio);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPlots(painter, charts, size, caption);
  }
  if (!caption.isEmpty()) image.setText("Description", caption);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw std::runtime_error("The picture could not be encoded as PNG: " + name);
  file_io::ReplaceFile(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ExportSvg(const QString& path, QWidget& charts, const QString& caption, QSize size) {
  const std::string name = edit_text::FileNameText(path);
  file_io::CheckReplaceable(name);
  if (size.isEmpty()) size = charts.size();
  const QSize whole(size.width(), size.height() + CaptionHeight(charts, size.width(), caption));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(whole);
  // The view box equals the size, so the drawing's coordinates are the logical pixels DrawPlots
  // uses.
  svg.setViewBox(QRect(QPoint(0, 0), whole));
  svg.setTitle(charts.window()->windowTitle());
  svg.setDescription(caption);
  {
    // The generator completes the document when the painter ends, so this block has to close
    // before the bytes are written to the file.
    QPainter painter;
    if (!painter.begin(&svg))
      throw std::runtime_error("The picture could not be encoded as SVG: " + name);
    DrawPlots(painter, charts, size, caption);
  }
  file_io::ReplaceFile(name,
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString PlotSettingsText(const FormulaSettings& f) {
  QString text = QString(FormulaName(f.Formula)) + (f.TaonMode ? ", Taoscope" : ", Gravoscope");
  // The omit flags count for PES only; other formulas end after the mode even if flags are set.
  // With Omit16 and Omit2 the text ends in ", off: (1+6)' (2)'".
  if (f.Formula == FormulaKind::PES) {
    QStringList off;
    if (f.Omit16) off << "(1+6)'";
    if (f.Omit2) off << "(2)'";
    if (f.Omit35) off << "(3-:-5)'";
    text += off.isEmpty() ? ", all groups on" : ", off: " + off.join(' ');
  }
  return text;
}

}  // namespace orbenza

#pragma once
// The plot windows' exports. Both replace their target atomically through the
// file layer: the new content is written beside the old file and renamed over
// it, so a failed export leaves whatever was there. Failures throw IoError
// (or std::runtime_error when the picture cannot be encoded) naming the file.

#include <QSize>
#include <QString>
#include <Qt>
#include <functional>
#include <string>

class QPainter;
class QPushButton;
class QSpinBox;
class QWidget;

namespace orbenza {

class Prompts;
struct FormulaSettings;

enum class ExportKind { Csv, Png, Svg };

// An export command: asks for the file name ("CSV files (*.csv)", "PNG
// images (*.png)" or "SVG images (*.svg)"), then writes it with `write`. An error ends the command
// and is shown through `prompts`; nothing escapes.
void RunExport(Prompts& prompts, QWidget* parent, ExportKind kind,
               const std::function<void(const QString& path)>& write);

// A plot window's two export buttons: "Export CSV…" (objectName "ExportCsv")
// and "Export PNG…" ("ExportPng"), each calling its handler when clicked. The
// caller lays them out.
struct ExportButtons {
  QPushButton* Csv = nullptr;
  QPushButton* Png = nullptr;
};
ExportButtons MakeExportButtons(QWidget* window, const std::function<void()>& csvClick,
                                const std::function<void()>& pngClick);

// The picture exports' further controls, beside the two buttons: "Export
// SVG…" ("ExportSvg"), calling its handler when clicked, and the size of an
// exported picture in pixels ("ExportWidth", "ExportHeight"; 0, the default,
// reads "as shown": the plots' size on the screen).
struct PictureExportControls {
  QPushButton* Svg = nullptr;
  QSpinBox* Width = nullptr;
  QSpinBox* Height = nullptr;
  QWidget* Size = nullptr;  // the two boxes with their captions, to lay out
};
// `captionSide`: "Picture size" beside the boxes (Horizontal) or above them.
PictureExportControls MakePictureExportControls(QWidget* window,
                                                const std::function<void()>& svgClick,
                                                Qt::Orientation captionSide);
// The size the boxes choose; a box at 0 takes that side of `shown`.
QSize ChosenSize(const PictureExportControls& controls, const QWidget& shown);

// `text` as the file's bytes (UTF-8, as given).
void ExportText(const QString& path, const std::string& text);
// The formula and mode of a plot's caption, as the window's controls name
// them: "PES, Taoscope, off: (2)'" ("all groups on" when none is off).
QString PlotSettingsText(const FormulaSettings& settings);

// The height of `caption` in lines of `charts`' font below plots `width` wide (0 for none).
int CaptionHeight(const QWidget& charts, int width, const QString& caption);
// Draws the plot views inside `charts` as laid out there, scaled to `size`
// (logical pixels), on a white ground, with `caption` in lines below them
// (CaptionHeight more).
void DrawPlots(QPainter& painter, QWidget& charts, QSize size, const QString& caption);
// The plots inside `charts` at `size` (empty: as shown, at the screen's pixel
// ratio) with their caption below, as a PNG image; the caption is also the
// image's "Description" text.
void ExportPicture(const QString& path, QWidget& charts, const QString& caption = QString(),
                   QSize size = QSize());
// The same as an SVG drawing of `size` (empty: as shown), its texts, the tick
// labels among them, as text elements; the caption is also its description.
void ExportSvg(const QString& path, QWidget& charts, const QString& caption, QSize size = QSize());

}  // namespace orbenza

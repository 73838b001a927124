#pragma once
// The plot windows' exports. Both replace their target atomically through the
// file layer: the new content is written beside the old file and renamed over
// it, so a failed export leaves whatever was there. Failures throw IoError
// (or std::runtime_error when the picture cannot be encoded) naming the file.

#include <QString>
#include <functional>
#include <string>

class QPushButton;
class QWidget;

namespace orbenza {

class Prompts;

enum class ExportKind { Csv, Png };

// An export command: asks for the file name ("CSV files (*.csv)" or "PNG
// images (*.png)"), then writes it with `write`. An error ends the command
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

// `text` as the file's bytes (UTF-8, as given).
void ExportText(const QString& path, const std::string& text);
// `widget` as it is drawn now, as a PNG image.
void ExportPicture(const QString& path, QWidget& widget);

}  // namespace orbenza

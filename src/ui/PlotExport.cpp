/*
 * Carries an export from the button click to the written file. RunExport asks for a name, passes
 * it to the caller's write function and turns exceptions into an error message. ExportText and
 * ExportPicture do the writing and report failure by throwing, so they rely on a caller such as
 * RunExport to catch.
 */
#include "ui/PlotExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "state/FileIo.h"
#include "ui/EditText.h"
#include "ui/Prompts.h"

namespace orbenza {

// The window is the context of both connections, so they end when it is destroyed. The buttons
// have no parent until the caller lays them out.
ExportButtons MakeExportButtons(QWidget* window, const std::function<void()>& csvClick,
                                const std::function<void()>& pngClick) {
  ExportButtons buttons{new QPushButton("Export CSV…"), new QPushButton("Export PNG…")};
  buttons.Csv->setObjectName("ExportCsv");
  buttons.Png->setObjectName("ExportPng");
  QObject::connect(buttons.Csv, &QPushButton::clicked, window, csvClick);
  QObject::connect(buttons.Png, &QPushButton::clicked, window, pngClick);
  return buttons;
}

void RunExport(Prompts& prompts, QWidget* parent, ExportKind kind,
               const std::function<void(const QString& path)>& write) {
  const bool csv = kind == ExportKind::Csv;
  try {
    const auto name = prompts.ExportFileName(parent, csv ? "CSV files (*.csv)" : "PNG images (*.png)",
                                             csv ? "csv" : "png");
    // A cancelled question gives no name, and the command ends without a message.
    if (name) write(*name);
  } catch (const std::exception& error) {
    prompts.ShowError(parent, QString::fromUtf8(error.what()));
  }
}

void ExportText(const QString& path, const std::string& text) {
  file_io::ReplaceFile(edit_text::FileNameText(path), text);
}

void ExportPicture(const QString& path, QWidget& widget) {
  const std::string name = edit_text::FileNameText(path);
  // Fails before the picture is taken when the file cannot be replaced.
  file_io::CheckReplaceable(name);
  // Charts lay themselves out in posted events: the picture shows them as they are now.
  QCoreApplication::sendPostedEvents();
  const QImage image = widget.grab().toImage();
  // The PNG is encoded in memory first, so a failed encoding throws before the target file is
  // replaced.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image, as from a widget with no area, is refused before any encoding is tried.
  if (image.isNull() || !image.save(&buffer, "PNG"))
    throw std::runtime_error("The picture could not be encoded as PNG: " + name);
  file_io::ReplaceFile(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace orbenza

/*
 * Builds a dialog of fixed size with a sunken panel of labels and an OK button below it.
 * Everything is set up in the constructor, and the widgets belong to the dialog or the panel,
 * which delete them. The dialog's own parts are placed by pixel coordinates, the labels by a
 * layout inside the panel.
 */
#include "ui/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef ORBENZA_VERSION
// Used only when the build doesn't define the version, which must be a string literal or something
// else QString::arg accepts.
#define ORBENZA_VERSION "unknown"
#endif

namespace orbenza {

TAboutBox::TAboutBox(const QString& startFilePath, QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setFixedSize(343, 222);

  // The panel ends at y = 8 + 172 = 180, which leaves 8 pixels above the button at 188.
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setGeometry(8, 8, 327, 172);

  auto* name = new QLabel("Orbenza", panel);
  name->setObjectName("ProductName");
  // font() gives no way to change the label's font in place, so a copy is altered and set back.
  QFont big = name->font();
  big.setPixelSize(20);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(QString("Version %1").arg(ORBENZA_VERSION), panel);
  version->setObjectName("Version");
  auto* about = new QLabel("Taons and gravons: a small system of interacting particles.", panel);
  about->setWordWrap(true);
  auto* licence = new QLabel(
      "Free software under the GNU General Public License, version 3 or any later version.",
      panel);
  licence->setObjectName("Licence");
  licence->setWordWrap(true);
  auto* start = new QLabel(QString("Start file:\n%1").arg(startFilePath), panel);
  start->setObjectName("StartFile");
  start->setWordWrap(true);
  // Lets the user mark the path with the mouse and copy it.
  start->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(name);
  layout->addWidget(version);
  layout->addWidget(about);
  layout->addWidget(licence);
  // The stretch takes up the spare height and so keeps the start file at the panel's bottom.
  layout->addStretch();
  layout->addWidget(start);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setGeometry(135, 188, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orbenza

/*
 * Shows the help as a dialog with three tabbed pages of HTML text. The constructor fills all of
 * them once: the first from HelpText below, the other two from LawsHelpText and SchemesHelpText.
 * Nothing is loaded later, so a change in any of these texts shows only in a window built
 * afterwards.
 */
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/LawsHelp.h"
#include "ui/SchemesHelp.h"

namespace orbenza {

// The object names are separate from the tab titles, so a title can be reworded without breaking a
// lookup by name.
HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("HelpWindow");
  setWindowTitle("Orbenza Help");
  resize(520, 520);
  auto* pages = new QTabWidget(this);
  pages->setObjectName("HelpPages");
  auto* text = new QTextBrowser(pages);
  text->setObjectName("HelpText");
  text->setHtml(HelpText());
  pages->addTab(text, "Program");
  auto* laws = new QTextBrowser(pages);
  laws->setObjectName("LawsHelpText");
  laws->setHtml(LawsHelpText());
  pages->addTab(laws, "Laws");
  auto* schemes = new QTextBrowser(pages);
  schemes->setObjectName("SchemesHelpText");
  schemes->setHtml(SchemesHelpText());
  pages->addTab(schemes, "Integrators");
  // A standard Close button has the reject role, so pressing it emits rejected and not accepted;
  // without the connection below, the button would do nothing.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addWidget(buttons);
}

// Static, so the page can be read without building a window. The adjacent literals join into one
// string: a piece that ends in the middle of a sentence needs its trailing space, or two words run
// together. The text is rich text, so a literal angle bracket must be written as an entity, as in
// "Show Images &gt; Taons". Shortcuts and button names are plain words here and do not follow the
// menus; a change there has to be repeated by hand.
QString HelpWindow::HelpText() {
  return QStringLiteral(
      "<h3>Orbenza</h3>"
      "<p>The black area shows either the particles of the current configuration "
      "(taons or gravons) or the built-in tetrahedral spiral. The panel below holds the "
      "listing, the commentary and the controls.</p>"
      "<h4>Panel</h4><ul>"
      "<li><b>Listing</b>: the parameters A..F and the positions of every slot; "
      "double-click it to switch between positions and velocities. The top-left cell "
      "tells whether annihilation is on.</li>"
      "<li><b>Commentary</b>: a text kept beside the configuration file; when you leave "
      "it after a change you are asked whether to save it.</li>"
      "<li><b>Gravoscope / Taoscope</b>: the mode of all particles.</li>"
      "<li><b>Formula</b>: E, PE or PES; the boxes (1+6)', (2)' and (3-:-5)' switch "
      "groups of the PES formula off.</li>"
      "<li><b>0</b>: sets every velocity to zero and offers to save the result.</li>"
      "<li><b>Cool</b>: damps the velocities by 0.99 per step.</li>"
      "<li><b>Time</b>: steps done; double-click it to follow the count during a run.</li>"
      "<li><b>Show Listing</b>: refresh the listing after every step.</li>"
      "<li><b>dt=</b>: the time step, taken when you leave the box.</li>"
      "<li><b>Amplitude</b>: the size of the rotation and zoom steps.</li>"
      "<li>Arrow buttons: turn the picture; the middle button stops the spinning; the "
      "two buttons on the left zoom out and in.</li>"
      "<li><b>Go / Stop</b>: starts and stops a run (Enter starts, Escape stops).</li>"
      "</ul>"
      "<h4>Mouse</h4><p>Drag with the left button to turn the picture; drag with the "
      "right button sideways to turn it about the depth axis and up or down to zoom.</p>"
      "<h4>Menus and shortcuts</h4><ul>"
      "<li>File: New (F2), Open (F3), Save (Ctrl+S), Save As ..., Exit (Alt+X)</li>"
      "<li>View: Show Images &gt; Taons (F5) and Spiral, ShowSpin (F6), "
      "Show Numbers of Points (F7), Move to center (F8)</li>"
      "<li>Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down: move the picture</li>"
      "<li>Help: English Help (F1), Russian Help (Ctrl+F1), Poland Help (Shift+F1), "
      "About</li></ul>");
}

}  // namespace orbenza

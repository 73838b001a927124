// The controls of the editing dialog at their places (client area 787 x 449).

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "ui/Colours.h"
#include "ui/EditDlg.h"
#include "ui/EditDlgPictures.h"
#include "ui/NumericKeyFilter.h"
#include "ui/SlotGridModel.h"
#include "ui/ToolTipTrace.h"
#include "ui/SlotGridView.h"

namespace orbenza {
namespace {

// The grid is read-only and has no search by typing: a printable character
// typed into it (a blank too) is dropped. Navigation keys, Tab, Enter and
// Escape, which type nothing printable, go on to the grid and the dialog.
class GridTyping : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      // The empty test is needed because all_of is true for an empty text: without it arrow keys,
      // which carry no text, would be dropped too.
      if (!text.isEmpty() &&
          std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return true;
    }
    // Enter, Tab and Escape carry control characters, which isPrint rejects, so they arrive here.
    return QObject::eventFilter(watched, event);
  }
};

// The boxes of one slot's values, in the order of kStoredSlotValues.
struct SlotBox {
  // Becomes the object name of the box.
  const char* Name;
  const char* Text;  // shown until the first refresh
  const char* Caption;
  int CaptionLeft;
  int Top;
  bool KeyFiltered;  // takes only the characters of a number
};
// Entry i describes slotBoxes_[i], so a new entry must go where its value stands in
// kStoredSlotValues. The array's length is tied to that list: surplus entries don't compile, while
// absent ones would be zero-filled and pass null texts to BuildSlotFields.
constexpr std::array<SlotBox, kStoredSlotValues.size()> kSlotBoxes = {{
    {"EditA", "1", "A=", 112, 40, true},
    {"EditB", "1", "B=", 112, 64, true},
    {"EditC", "5", "C=", 112, 88, false},
    {"EditD", "10", "D=", 112, 112, false},
    {"EditF", "15", "F=", 112, 136, false},
    {"EditX", "0", "X=", 112, 208, true},
    {"EditY", "0", "Y=", 112, 232, true},
    {"EditZ", "0", "Z=", 112, 256, true},
    {"EditV", "0", "u(x)=", 104, 296, true},
    {"EditU", "0", "u(y)=", 104, 320, true},
    {"EditW", "0", "u(z)=", 104, 344, true},
}};

QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// A label in its own font: `pixelHeight` high, optionally bold and coloured.
QLabel* AddStyledLabel(QWidget* parent, const QString& text, int left, int top, int pixelHeight,
                       bool bold, const QColor& colour = QColor()) {
  // The font starts as a copy of the parent's, so only height and weight differ from the rest of
  // the dialog.
  auto* label = new QLabel(text, parent);
  QFont font = parent->font();
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  label->setFont(font);
  // The default QColor is invalid, which means that the label keeps the inherited text colour.
  if (colour.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
  label->move(left, top);
  // Sized last, because the space the text needs depends on the font set above.
  label->adjustSize();
  return label;
}

// A box or button with its text, name and place.
template <class W>
W* AddNamed(QWidget* parent, const QString& name, const QString& text, const QRect& geometry) {
  // W needs a constructor taking a text and a parent, as QLineEdit and QPushButton have. The
  // parent owns the widget and deletes it.
  auto* widget = new W(text, parent);
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  return widget;
}

QLineEdit* AddEdit(QWidget* parent, const QString& name, const QString& text,
                   const QRect& geometry) {
  return AddNamed<QLineEdit>(parent, name, text, geometry);
}

QPushButton* AddButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& geometry) {
  auto* button = AddNamed<QPushButton>(parent, name, caption, geometry);
  // A button that has the focus is the one Enter presses; with the focus
  // elsewhere, Enter presses the dialog's default button.
  button->setAutoDefault(true);
  return button;
}

QCheckBox* AddCheckBox(QWidget* parent, const char* name, const QString& caption,
                       const QRect& geometry) {
  // Built without AddNamed, since the final width depends on the size hint of the finished box.
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  // Wider than the form's width when the caption needs it, so it is not cut off.
  box->setGeometry(
      QRect(geometry.topLeft(),
            QSize(std::max(geometry.width(), box->sizeHint().width()), geometry.height())));
  return box;
}

}  // namespace

// The order of the steps matters. The font must be set before the Build methods run, because
// AddStyledLabel copies it and every label is sized to its text. The key filter exists before the
// boxes but is installed last, when slotBoxes_, editDT_ and editAnn_ have been filled in.
TEditDlg::TEditDlg(SimulationState& state, Prompts& prompts, std::function<bool()> taonMode,
                   QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts), taonMode_(std::move(taonMode)) {
  setObjectName(QStringLiteral("EditDlg"));
  setWindowTitle(QStringLiteral(" Editing of gravon's or taon's values"));
  setModal(true);
  // A narrow sans-serif close to the metrics the form was laid out for.
  QFont dialogFont(QStringLiteral("Liberation Sans"));
  dialogFont.setStyleHint(QFont::SansSerif);
  dialogFont.setPixelSize(11);
  setFont(dialogFont);
  // The controls stand at absolute positions with no layout, so the window can't be resized.
  setFixedSize(787, 449);

  keyFilter_ = new NumericKeyFilter(this);
  tipTrace_ = new ToolTipTrace(this);
  BuildGrid();
  BuildSlotFields();
  BuildGlobalFields();
  BuildCalculators();
  BuildButtons();
  InstallKeyFilter();
}

TEditDlg::~TEditDlg() = default;

// Sets up the view first and connects its signals afterwards. Choosing the start cell therefore
// doesn't run DavezTableSelectCell while the slot boxes, which are built later, don't exist yet.
void TEditDlg::BuildGrid() {
  davezTable_ = new SlotGridView(this);
  // The view supplies the model; this pointer is a shortcut to it and is valid only as long as the
  // view lives.
  gridModel_ = &davezTable_->Model();
  davezTable_->setObjectName(QStringLiteral("DavezTable"));
  davezTable_->setGeometry(252, 2, 530, 250);
  for (QHeaderView* header : {davezTable_->horizontalHeader(), davezTable_->verticalHeader()})
    header->setSectionsClickable(false);
  // Cells of 55 x 18 pixels; the headings have the same size.
  davezTable_->SetDefaultColumnWidth(55);
  davezTable_->SetRowHeight(18);
  davezTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  davezTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  davezTable_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Tab leaves the grid for the next control instead of moving from cell to cell.
  davezTable_->setTabKeyNavigation(false);
  davezTable_->SetLeftClicksOnCellsOnly(true);
  // The grid starts with row 1 selected.
  davezTable_->setCurrentIndex(gridModel_->index(1, 1));

  connect(davezTable_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // While selectingRow_ is set, a change of the current cell isn't treated as a
            // selection by the user. An invalid index, which Qt sends when no cell is current, has
            // no row to select and is skipped too.
            if (!selectingRow_ && current.isValid()) DavezTableSelectCell(current.row());
          });
  // A click on the cell that is already current changes no selection, so clicks have a handler of
  // their own.
  connect(davezTable_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { DavezTableClick(index.row()); });
  // A left double click anywhere on the grid switches it: on a data cell, a
  // heading, the top-left cell or the strip beside the last column.
  connect(davezTable_, &SlotGridView::DoubleClicked, this, [this](Qt::MouseButton button) {
    if (button == Qt::LeftButton) DavezTableDblClick();
  });
  // The grid owns the filter, so both go together.
  davezTable_->installEventFilter(new GridTyping(davezTable_));
}

// Creates the boxes of the selected slot from kSlotBoxes and stores them in slotBoxes_ in the same
// order, which InstallKeyFilter relies on.
void TEditDlg::BuildSlotFields() {
  numberOfTaon_ = AddStyledLabel(this, QStringLiteral("1"), 232, -3, 16, true);
  numberOfTaon_->setObjectName(QStringLiteral("NumberOfTaon"));
  // Replaces the size fitted to the text \"1\" by a fixed one, so that a number with two digits
  // has room as well.
  numberOfTaon_->setGeometry(232, -3, 20, 20);
  AddStyledLabel(this, QStringLiteral("Gravon or Taon"), 128, 0, 13, false, colour::kNavy);
  AddLabel(this, QStringLiteral("Parametrs"), 128, 24);

  for (std::size_t i = 0; i < kSlotBoxes.size(); ++i) {
    // A caption is placed 8 pixels below the top of its box to stand beside the text: EditA has
    // its top at 40, so \"A=\" goes to 48.
    const SlotBox& field = kSlotBoxes[i];
    slotBoxes_[i] = AddEdit(this, QString::fromLatin1(field.Name), QString::fromLatin1(field.Text),
                            QRect(128, field.Top, 121, 21));
    AddLabel(this, QString::fromLatin1(field.Caption), field.CaptionLeft, field.Top + 8);
  }
  AddLabel(this, QStringLiteral("Coordinats"), 128, 192);
  AddLabel(this, QStringLiteral("VeloCity"), 128, 280);
  vazTrue_ = AddCheckBox(this, "VazTrue", QStringLiteral("There is Gravon or Taon"),
                         QRect(112, 368, 137, 17));
}

// Builds the values that belong to the whole configuration and not to one slot. TakeOverGlobals
// later reads editDT_, editAnn_ and yesAnn_ back into the state.
void TEditDlg::BuildGlobalFields() {
  AddStyledLabel(this, QStringLiteral("Global parametrs"), 0, 8, 13, false, colour::kNavy);
  AddLabel(this, QStringLiteral("Differential of time"), 16, 32);
  AddStyledLabel(this, QStringLiteral("dt ="), 0, 53, 13, false);
  editDT_ = AddEdit(this, QStringLiteral("EditDT"), QStringLiteral("0,01"), QRect(24, 48, 81, 21));
  AddLabel(this, QStringLiteral("Annigilation"), 24, 72);
  editAnn_ =
      AddEdit(this, QStringLiteral("EditAnn"), QStringLiteral("0,01"), QRect(0, 88, 105, 21));
  yesAnn_ = AddCheckBox(this, "YesAnn", QStringLiteral("Yes Annigilation"), QRect(0, 112, 97, 17));

  auto* legend = new QLabel(this);
  legend->setObjectName(QStringLiteral("Image1"));
  legend->setGeometry(16, 136, 81, 81);
  legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The legend is drawn with the dialog's font, so this has to come after setFont in the
  // constructor.
  legend->setPixmap(GravonLegend(font()));

  AddStyledLabel(this, QStringLiteral("FileName"), 16, 400, 13, false, colour::kNavy);
  editFileName_ = AddEdit(this, QStringLiteral("EditFileName"), QStringLiteral("EditFileName"),
                          QRect(8, 419, 593, 24));
  QFont nameFont = font();
  nameFont.setPixelSize(13);
  nameFont.setBold(true);
  editFileName_->setFont(nameFont);
  // Works on a copy of the box's own palette, so only the text colour changes.
  QPalette palette = editFileName_->palette();
  palette.setColor(QPalette::Text, colour::kBlue);
  editFileName_->setPalette(palette);
}

// Builds four equal blocks in one loop. Pass i fills calculators_[i] with its three boxes and
// connects its two buttons; the visible number and the object names use i + 1, so calculators_[2]
// is \"Calculate 3\".
void TEditDlg::BuildCalculators() {
  auto* serial = AddStyledLabel(
      this, QStringLiteral("S e r i a l   n u m b e r   o f   g r a v o n s   o r   t a o n s"),
      296, 256, font().pixelSize(), true);
  // Widens the label beyond its text but keeps the height that the font gave it.
  serial->resize(320, serial->height());
  for (const int left : {296, 504})
    AddStyledLabel(this, QStringLiteral("*************************************"), left, 336,
                   font().pixelSize(), true, colour::kBlue);

  using Handler = void (TEditDlg::*)();
  // The click handlers take no argument and each picks its calculator by a fixed index. Entry i
  // here and in reset must therefore be the handler that uses calculators_[i].
  const Handler calculate[] = {&TEditDlg::Calculate1Click, &TEditDlg::Calculate2Click,
                               &TEditDlg::Calculate3Click, &TEditDlg::Calculate4Click};
  const Handler reset[] = {&TEditDlg::Reset1Click, &TEditDlg::Reset2Click, &TEditDlg::Reset3Click,
                           &TEditDlg::Reset4Click};
  // Each block's title lies at its origin.
  const QPoint origins[] = {{296, 272}, {296, 352}, {504, 272}, {504, 352}};
  // The handler tables and origins are indexed along with calculators_, so they need an entry for
  // each calculator.
  for (std::size_t i = 0; i < calculators_.size(); ++i) {
    // Offsets are counted from the block's origin. For block 3 at (504, 272) the boxes stand at y
    // 288, the buttons at y 312, and the result box at x 584.
    const int x = origins[i].x();
    const int y = origins[i].y();
    const QString n = QString::number(i + 1);
    Calculator& calculator = calculators_[i];
    AddLabel(this, QStringLiteral("Calculation of distance ") + n, x, y);
    AddLabel(this, QStringLiteral("Result ") + n, x + 128, y);
    calculator.FirstSlot = AddEdit(this, QStringLiteral("EditFirstSlot") + n, QStringLiteral("0"),
                                   {x, y + 16, 33, 21});
    calculator.SecondSlot = AddEdit(this, QStringLiteral("EditSecondSlot") + n, QStringLiteral("0"),
                                    {x + 40, y + 16, 33, 21});
    calculator.Result = AddEdit(this, QStringLiteral("EditResult") + n, QStringLiteral("0"),
                                {x + 80, y + 16, 105, 21});
    connect(AddButton(this, QStringLiteral("Calculate") + n, QStringLiteral("Calculate ") + n,
                      {x, y + 40, 73, 25}),
            &QPushButton::clicked, this, calculate[i]);
    connect(AddButton(this, QStringLiteral("Reset") + n, QStringLiteral("Reset ") + n,
                      {x + 80, y + 40, 105, 25}),
            &QPushButton::clicked, this, reset[i]);
  }
}

// Creates the buttons and connects them to their handlers. Cancel goes straight to reject, so it
// closes the dialog without storing the texts still in the boxes.
void TEditDlg::BuildButtons() {
  submit_ =
      AddButton(this, QStringLiteral("Submit"), QStringLiteral("&Yes"), QRect(112, 387, 67, 25));
  submit_->setIcon(YesGlyph());
  // Enter in a box stores the slot; OK is a click away and asks for a file name.
  submit_->setDefault(true);
  saveas_ =
      AddButton(this, QStringLiteral("Saveas"), QStringLiteral("Save As"), QRect(184, 387, 65, 25));
  okBtn_ = AddButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"), QRect(623, 418, 75, 26));
  cancelBtn_ = AddButton(this, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"),
                         QRect(703, 418, 75, 26));
  connect(submit_, &QPushButton::clicked, this, &TEditDlg::SubmitClick);
  connect(saveas_, &QPushButton::clicked, this, &TEditDlg::SaveasClick);
  connect(okBtn_, &QPushButton::clicked, this, &TEditDlg::OKBtnClick);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs after the Build methods because it needs finished boxes. The boxes for C, D and F are left
// out by their table entry and take any character; the time step and the annihilation distance are
// always filtered.
void TEditDlg::InstallKeyFilter() {
  for (std::size_t i = 0; i < kSlotBoxes.size(); ++i)
    if (kSlotBoxes[i].KeyFiltered) keyFilter_->Install(slotBoxes_[i]);
  for (QLineEdit* box : {editDT_, editAnn_}) keyFilter_->Install(box);
}

}  // namespace orbenza

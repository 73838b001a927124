// Construction of the main window: controls at their places, fonts, colours,
// menus and the connections of every control to its handler.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "ui/Colours.h"
#include "ui/DrawArea.h"
#include "ui/FittingLabel.h"
#include "ui/LampShape.h"
#include "ui/ListingTable.h"
#include "ui/MainForm.h"
#include "ui/MainFormWork.h"
#include "ui/MenuAction.h"
#include "ui/RepaintPacer.h"

namespace orbenza {
namespace {

// The lower panel keeps this height at any window size, so FormResize gives the height that is
// left to the drawing area: at start 380 - 182 = 198.
constexpr int kPanHeight = 182;
// The step count on "Time:" during a run: at most about 60 times a second.
constexpr int kTimeIntervalMs = 16;
constexpr int kPanel1Width = 243;
// Client area below the menu: Panel1 starts at 595 - 243 = 352.
constexpr int kClientWidth = 595;
constexpr int kClientHeight = 380;

// Client area of the window: lays the drawing area and the panel out on resize.
class ClientArea : public QWidget {
 public:
  // The callback is fixed for the widget's life and runs inside resizeEvent, so whatever it
  // touches must exist before the first resize event is delivered.
  ClientArea(std::function<void()> onResize, QWidget* parent)
      : QWidget(parent), onResize_(std::move(onResize)) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    // The base class goes first, so the callback finds the widget at its new size with the
    // standard handling done.
    QWidget::resizeEvent(event);
    onResize_();
  }

 private:
  std::function<void()> onResize_;
};

// Narrower spacing for controls whose captions only just fit: tabs a small margin
// wider than their captions, so that the page control's two tabs end before the
// mode buttons beside them, and a check box caption close to its box.
class CompactStyle : public QProxyStyle {
 public:
  // Overrides two distances and passes the other metrics to the wrapped style, so the controls
  // otherwise look like the rest of the application.
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 6;
    if (metric == PM_CheckBoxLabelSpacing) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// Gives one widget its own CompactStyle. QWidget::setStyle does not take ownership, so the style
// is made a child of the widget and is deleted with it.
void UseCompactStyle(QWidget* widget) {
  auto* style = new CompactStyle;
  style->setParent(widget);
  widget->setStyle(style);
}

// A small wire-frame tetrahedron on black.
QIcon WindowIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::black);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::red, 2));
  // The four corners: a and b are the ends of the base, c is the apex and d is the inner corner.
  // The loop draws five of the six edges in red; the edge a-b follows in white.
  const QPoint a(4, 26), b(28, 26), c(16, 4), d(19, 18);
  for (const auto& [p, q] : {std::pair{a, c}, {b, c}, {a, d}, {b, d}, {c, d}})
    painter.drawLine(p, q);
  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(a, b);
  return QIcon(pixmap);
}

// Builds a font sized in pixels, the unit of the fixed control rectangles, so that captions keep
// their proportion to their boxes at any screen resolution. The style hint guides Qt's choice of a
// substitute when the family is not installed.
QFont PixelFont(const QString& family, int pixels, bool bold, QFont::StyleHint hint) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Shared by the window and by surface_, so that text in the picture and on the controls starts
// from the same font.
QFont WindowFont() { return PixelFont("Liberation Sans", 11, false, QFont::SansSerif); }

// Sets three palette roles because widget kinds read different ones: labels, check boxes and radio
// buttons use WindowText, push buttons ButtonText and edit fields Text. Starting from the widget's
// own palette keeps its other colours.
void SetTextColour(QWidget* widget, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

// Creates a child at a fixed place. The coordinates are relative to `parent`, which also owns the
// widget; the object name lets findChild and style sheets reach it.
template <class W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

// A button or box with its caption.
template <class W>
W* Captioned(QWidget* parent, const char* name, const char* caption, const QRect& place) {
  auto* widget = Make<W>(parent, name, place.x(), place.y(), place.width(), place.height());
  widget->setText(caption);
  return widget;
}

QToolButton* ArrowButton(QWidget* parent, const char* name, int x, int y, int w, int h,
                         const QString& glyph, int pixels) {
  auto* button = Make<QToolButton>(parent, name, x, y, w, h);
  button->setText(glyph);
  button->setFont(PixelFont("DejaVu Sans", pixels, false, QFont::SansSerif));
  button->setAutoRaise(false);
  // A click on an arrow leaves the keyboard focus where it was, for example in EditDT, so turning
  // the view does not count as leaving that field.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

// The order of the steps matters. The controls must exist before the menus and connections use
// them, and the size must be set before FormCreate runs. The connections come after the controls
// have their initial values, so setting the slider to 5 or the memo to "No Comment" does not run
// TrackBarChange or CommentChange.
MainForm::MainForm(SimulationState& state, Prompts& prompts, const std::string& startFilePath,
                   QWidget* parent)
    : QMainWindow(parent), state_(state), prompts_(prompts), surface_(WindowFont()) {
  setObjectName("MainForm");
  setWindowTitle("  << Orbenza >>");
  setFont(WindowFont());
  BuildControls();
  BuildMenus();
  ConnectControls();
  setWindowIcon(WindowIcon());
  // The menu bar has not been laid out yet, so its height is taken from its size hint. The client
  // area is sized separately below because the window's layout does not run before the window is
  // shown, and FormResize reads the client's width and height.
  resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
  client_->resize(kClientWidth, kClientHeight);
  // Centres the window on the free part of its screen, which is why the resize comes first. With
  // 1920 free pixels from 0, the left edge is 959 - 297 = 662.
  if (QScreen* place = screen()) move(place->availableGeometry().center() - rect().center());
  // Called directly because Qt holds back the resize event of a hidden widget until it is shown.
  // As created_ is still false, this call places the controls and draws nothing.
  FormResize();
  FormCreate(startFilePath);
  // From here on FormResize also redraws. Setting this before FormCreate had finished would let a
  // resize draw a configuration that is not ready.
  created_ = true;
  UpdateWorkCommands();
  ShowRecentFiles();
}

// Defined here and not in the header because work_ is a unique_ptr to Work, which the header only
// declares; deleting it needs the complete type.
MainForm::~MainForm() = default;

void MainForm::BuildControls() {
  // FormResize uses the panels, the listing, the memo and the name box without null checks. They
  // are all created before this function returns, and no resize event is delivered in between.
  client_ = new ClientArea([this] { FormResize(); }, this);
  client_->setObjectName("ClientArea");
  setCentralWidget(client_);

  drawArea_ = new DrawArea(surface_, client_);
  drawArea_->setObjectName("DrawArea");
  // The picture is no control: a click on it leaves the focus where it is.
  drawArea_->setFocusPolicy(Qt::NoFocus);
  bevel_ = Make<QFrame>(drawArea_, "Bevel", 0, 0, 4, 4);
  bevel_->hide();

  // A starting place; FormResize moves the panel to the bottom edge and stretches it to the
  // client's width.
  pan_ = Make<QFrame>(client_, "Pan", 0, kClientHeight - kPanHeight, kClientWidth, kPanHeight);
  pan_->setFrameShape(QFrame::Panel);
  pan_->setFrameShadow(QFrame::Raised);
  pan_->setAutoFillBackground(true);
  BuildPanel();
  BuildRunPanel();

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer");
  // TimerTimer runs about three times a second. The timer is started here, but a timeout needs the
  // event loop, so none arrives before ConnectControls has connected it.
  timer_->setInterval(300);
  timer_->start();
}

void MainForm::BuildPanel() {
  fName_ = Make<QLineEdit>(pan_, "FName", 0, 153, 353, 21);
  fName_->setText("File Name");
  fName_->setFont(PixelFont("Liberation Sans", 11, true, QFont::SansSerif));
  {
    QPalette palette = fName_->palette();
    palette.setColor(QPalette::Base, colour::kSilver);
    palette.setColor(QPalette::Text, Qt::blue);
    fName_->setPalette(palette);
  }

  pageControl_ = Make<QTabWidget>(pan_, "PageControl", 2, 0, 349, 152);
  // The sheets are created without a parent because addTab hands them to the page control, which
  // then owns them.
  auto* listingSheet = new QWidget;
  listingSheet->setObjectName("ListingSheet");
  auto* commentarySheet = new QWidget;
  commentarySheet->setObjectName("CommentarySheet");
  pageControl_->addTab(listingSheet, "Listing");
  pageControl_->addTab(commentarySheet, "Commentary");
  pageControl_->setCurrentIndex(0);
  // The tab widths are asked of the tab bar's style, so the compact style goes on the bar and not
  // on the whole page control.
  UseCompactStyle(pageControl_->tabBar());

  davezTable_ = new ListingTable(listingSheet);
  davezTable_->setObjectName("DavezTable");
  // The listing starts one pixel left of the sheet and two above it; the sheet clips what lies
  // outside. FormResize changes its width but keeps this offset.
  davezTable_->setGeometry(-1, -2, 340, 125);

  comment_ = Make<QPlainTextEdit>(commentarySheet, "Comment", 0, 0, 341, 123);
  comment_->setPlainText("No Comment");
  // Lines wrap at the memo's width, so no horizontal scroll bar is needed, and the
  // vertical one stays: scroll bars shown only as needed made a memo narrower than
  // them (a very narrow window) show and hide them in turn for ever, and the window hung.
  comment_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  const QFont modeFont = PixelFont("Liberation Serif", 19, true, QFont::Serif);
  // The group box is just a frame: the mode buttons are its siblings, placed in the coordinates of
  // pan_. Being created after the page control, they lie on top of it, in the free part of its tab
  // row from x = 120.
  radioGroup2_ = Make<QGroupBox>(pan_, "RadioGroup2", 120, 0, 225, 17);
  gravoscope_ = Make<QRadioButton>(pan_, "Gravoscope", 120, 0, 121, 17);
  gravoscope_->setText("Gravoscope");
  taoscope_ = Make<QRadioButton>(pan_, "Taoscope", 240, 0, 105, 17);
  taoscope_->setText("Taoscope");
  for (QRadioButton* button : {gravoscope_, taoscope_}) {
    button->setFont(modeFont);
    SetTextColour(button, Qt::blue);
  }
  gravoscope_->setChecked(true);
  // Makes the two modes exclude each other. The group belongs to the window and does not own the
  // buttons, which stay children of pan_.
  auto* modeGroup = new QButtonGroup(this);
  modeGroup->addButton(gravoscope_);
  modeGroup->addButton(taoscope_);
}

void MainForm::BuildRunPanel() {
  panel1_ = Make<QFrame>(pan_, "Panel1", kClientWidth - kPanel1Width, 0, kPanel1Width, kPanHeight);
  panel1_->setFrameShape(QFrame::Panel);
  panel1_->setFrameShadow(QFrame::Raised);
  // In this order, which is also the order of the Tab key.
  BuildFormulaGroup();
  BuildRunControls();
  BuildViewButtons();
  BuildRunLamps();
}

void MainForm::BuildFormulaGroup() {
  // As with the mode buttons, the boxes below are children of panel1_ and not of this frame, so
  // their coordinates count from the panel's corner. They must be created after the frame to lie
  // above it.
  radioGroup1_ = Make<QGroupBox>(panel1_, "RadioGroup1", 8, 0, 113, 73);
  radioGroup1_->setTitle("Formula");
  omit16Box_ = Captioned<QCheckBox>(panel1_, "CheckBox1", "(1+6)'", {16, 16, 49, 17});
  omit2Box_ = Captioned<QCheckBox>(panel1_, "CheckBox2", "(2)'", {16, 32, 41, 17});
  omit35Box_ = Captioned<QCheckBox>(panel1_, "CheckBox3", "(3-:-5)'", {16, 48, 49, 17});
  for (QCheckBox* box : {omit16Box_, omit2Box_, omit35Box_}) SetTextColour(box, Qt::blue);
  exponential_ = Captioned<QRadioButton>(panel1_, "Exponential", "E", {72, 16, 41, 17});
  polyExpon_ = Captioned<QRadioButton>(panel1_, "PolyExpon", "PE", {72, 32, 41, 17});
  polyExpSum_ = Captioned<QRadioButton>(panel1_, "PolyExpSum", "PES", {72, 48, 41, 17});
  SetTextColour(polyExpSum_, Qt::blue);
  exponential_->setChecked(true);
  // E, PE and PES form one choice of their own, while the three check boxes beside them can be
  // ticked in any combination.
  auto* formulaGroup = new QButtonGroup(this);
  for (QRadioButton* button : {exponential_, polyExpon_, polyExpSum_})
    formulaGroup->addButton(button);
}

void MainForm::BuildRunControls() {
  null00_ = Make<QToolButton>(panel1_, "Null00", 8, 78, 25, 25);
  null00_->setText("0");
  null00_->setToolTip("Make null of velocity");
  null00_->setFont(PixelFont("Liberation Sans", 16, true, QFont::SansSerif));

  cool_ = Make<QCheckBox>(panel1_, "Cool", 48, 80, 41, 17);
  cool_->setText("Cool");
  {
    // White caption on a black ground; the box itself keeps its own colours.
    QPalette palette = cool_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    cool_->setPalette(palette);
    cool_->setBackgroundRole(QPalette::Window);
    // Without this the widget would not fill its background, and the white caption would stand on
    // the panel's colour.
    cool_->setAutoFillBackground(true);
  }
  UseCompactStyle(cool_);

  const QFont bold13 = PixelFont("Liberation Sans", 13, true, QFont::SansSerif);
  label1_ = new QLabel("Time:", panel1_);
  label1_->setObjectName("Label1");
  label1_->setFont(bold13);
  SetTextColour(label1_, colour::kNavy);
  // The label must have its final font, size and place before the step count is created, because
  // its right edge limits how far the count may move left. With a label 36 pixels wide, right() is
  // 128 + 36 - 1 = 163 and the limit is 166.
  label1_->adjustSize();
  label1_->move(128, 8);
  // The step count's width follows its digits; a long count moves left towards "Time:".
  lTime_ = new FittingLabel("0", QPoint(176, 8), label1_->geometry().right() + 3, panel1_);
  lTime_->setObjectName("LTime");
  lTime_->setFont(bold13);
  lTime_->Fit();
  // The callback reads TimeCounter when it runs, not when a repaint is asked for, so a delayed
  // repaint shows the latest step and not an old one.
  timePacer_ = new RepaintPacer(
      [this] { lTime_->SetText(QString::number(state_.TimeCounter)); }, kTimeIntervalMs, this);

  showList_ = Make<QCheckBox>(panel1_, "ShowList", 144, 32, 89, 17);
  showList_->setText("Show Listing");
  showList_->setChecked(true);

  dtLabel_ = new QLabel("dt=", panel1_);
  dtLabel_->setObjectName("DtLabel");
  dtLabel_->adjustSize();
  dtLabel_->move(128, 60);
  editDT_ = Make<QLineEdit>(panel1_, "EditDT", 144, 56, 89, 21);
  editDT_->setText("0");
  // Typed characters are filtered in EditDTKeyPress; the validator keeps pasted text out.
  editDT_->setValidator(new DtValidator(editDT_));
}

void MainForm::BuildViewButtons() {
  trackBar_ = Make<QSlider>(panel1_, "TrackBar", 128, 81, 113, 33);
  trackBar_->setOrientation(Qt::Horizontal);
  // Eleven whole positions with the start value 5 in the middle; a page step of 1 makes a click
  // beside the handle move one tick.
  trackBar_->setRange(0, 10);
  trackBar_->setPageStep(1);
  trackBar_->setTickInterval(1);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setValue(5);
  trackBar_->setToolTip("Amplitude");

  // Arrows on the zoom and rotation buttons; the middle one, which stops the spin, is blank.
  vazBack_ = ArrowButton(panel1_, "VazBack", 12, 107, 37, 22, QString::fromUtf8("\u2B08"), 19);
  // The rotation buttons stand on a grid with columns at 36, 60 and 84 and rows at 107, 131 and
  // 155: 23 pixels wide, 24 apart. The two buttons of a pair lie opposite each other, Teta above
  // and below the blank button, Phi left and right of it, Psi in the two right-hand corners.
  vazTeta_ = ArrowButton(panel1_, "VazTeta", 60, 107, 23, 22, QString::fromUtf8("\u21E7"), 19);
  vazPsi_ = ArrowButton(panel1_, "VazPsi", 84, 107, 23, 22, QString::fromUtf8("\u2B01"), 19);
  vazPhi_ = ArrowButton(panel1_, "VazPhi", 36, 131, 23, 22, QString::fromUtf8("\u21E6"), 16);
  vazStop_ = ArrowButton(panel1_, "VazStop", 60, 131, 23, 22, QString(), 19);
  vazPhi1_ = ArrowButton(panel1_, "VazPhi1", 84, 131, 23, 22, QString::fromUtf8("\u21E8"), 16);
  vazForvard_ =
      ArrowButton(panel1_, "VazForvard", 12, 155, 37, 22, QString::fromUtf8("\u2B0B"), 19);
  vazTeta1_ = ArrowButton(panel1_, "VazTeta1", 60, 155, 23, 22, QString::fromUtf8("\u21E9"), 19);
  vazPsi1_ = ArrowButton(panel1_, "VazPsi1", 84, 155, 23, 22, QString::fromUtf8("\u2B03"), 19);
}

void MainForm::BuildRunLamps() {
  shapeLime_ = new LampShape(colour::kLime, panel1_);
  shapeLime_->setObjectName("ShapeLime");
  shapeLime_->setGeometry(158, 121, 19, 21);
  shapeRed_ = new LampShape(colour::kMaroon, panel1_);
  shapeRed_->setObjectName("ShapeRed");
  shapeRed_->setGeometry(182, 121, 19, 21);

  go_ = Make<QPushButton>(panel1_, "Go", 139, 148, 86, 29);
  // Needs go_ to exist, so it follows the button's creation.
  SetGoKind(true);
  go_->setEnabled(false);
}

void MainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  BuildFileMenu(bar);
  BuildViewMenu(bar);
  BuildManagerMenu();
  BuildHelpMenu(bar);
}

// Entries appear in the order of the calls, so AddPictureCommands puts its commands between the
// separator and Exit. Keep Exit after it to leave Exit last among these.
void MainForm::BuildFileMenu(QMenuBar* bar) {
  QMenu* file = bar->addMenu("File");
  file->setObjectName("File1");
  QAction* new1 = MenuAction(file, "New1", "New", QKeySequence(Qt::Key_F2));
  QAction* open1 = MenuAction(file, "Open1", "Open", QKeySequence(Qt::Key_F3));
  QAction* save1 = MenuAction(file, "Save1", "Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* saveas1 = MenuAction(file, "Saveas1", "Save As ...");
  file->addSeparator();
  AddPictureCommands(file);
  QAction* exit1 = MenuAction(file, "Exit1", "Exit", QKeySequence(Qt::ALT | Qt::Key_X));
  connect(new1, &QAction::triggered, this, [this] { New1Click(); });
  connect(open1, &QAction::triggered, this, [this] { Open1Click(); });
  connect(save1, &QAction::triggered, this, [this] { Save1Click(); });
  connect(saveas1, &QAction::triggered, this, [this] { Saveas1Click(); });
  connect(exit1, &QAction::triggered, this, [this] { Exit1Click(); });
}

void MainForm::BuildViewMenu(QMenuBar* bar) {
  QMenu* view = bar->addMenu("View");
  view->setObjectName("View1");
  images_ = view->addMenu("Show Images");
  images_->setObjectName("Images");
  davez1_ = MenuAction(images_, "Davez1", "Taons", QKeySequence(Qt::Key_F5));
  spiral1_ = MenuAction(images_, "Spiral1", "Spiral");
  showSpin1_ = MenuAction(view, "ShowSpin1", "ShowSpin", QKeySequence(Qt::Key_F6));
  showSpin1_->setCheckable(true);
  showNumbers1_ =
      MenuAction(view, "ShowNumbers1", "Show Numbers of Points", QKeySequence(Qt::Key_F7));
  showNumbers1_->setCheckable(true);
  QAction* center1 = MenuAction(view, "MoveToCenter1", "Move to center", QKeySequence(Qt::Key_F8));
  AddTrailCommands(view);
  connect(davez1_, &QAction::triggered, this, [this] { Davez1Click(); });
  connect(spiral1_, &QAction::triggered, this, [this] { Spiral1Click(); });
  // The signal is triggered, not toggled: it comes when the user picks the command, so code may
  // call setChecked to correct the tick without running the handler again.
  connect(showSpin1_, &QAction::triggered, this, [this](bool ticked) { ShowSpin1Click(ticked); });
  connect(showNumbers1_, &QAction::triggered, this,
          [this](bool ticked) { ShowNumbers1Click(ticked); });
  connect(center1, &QAction::triggered, this, [this] { MoveToCenter1Click(); });
  BuildPlotMenus(view);
}

void MainForm::BuildManagerMenu() {
  // The Manager menu is not on the menu bar; its shortcuts act on the whole window.
  auto* manager = new QMenu("Manager", this);
  manager->setObjectName("Manager1");
  // One row for each pan command, so name, caption, key and handler stay together. The key is the
  // bare arrow; the loop adds Ctrl.
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
    void (MainForm::*handler)();
  } pans[] = {{"Left1", "Left", Qt::Key_Left, &MainForm::Left1Click},
              {"Right1", "Right", Qt::Key_Right, &MainForm::Right1Click},
              {"Up1", "Up", Qt::Key_Up, &MainForm::Up1Click},
              {"Down1", "Down", Qt::Key_Down, &MainForm::Down1Click}};
  for (const auto& pan : pans) {
    QAction* action = MenuAction(manager, pan.name, pan.caption, QKeySequence(Qt::CTRL | pan.key));
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget in use. This menu is never opened
    // from the bar, so the actions are added to the window itself; without this line the
    // Ctrl+arrow keys would do nothing.
    addAction(action);
    connect(action, &QAction::triggered, this, pan.handler);
  }
}

void MainForm::BuildHelpMenu(QMenuBar* bar) {
  QMenu* help = bar->addMenu("Help");
  help->setObjectName("Help1");
  QAction* english = MenuAction(help, "EnglishHelp1", "English Help", QKeySequence(Qt::Key_F1));
  QAction* russian =
      MenuAction(help, "RussianHelp1", "Russian Help", QKeySequence(Qt::CTRL | Qt::Key_F1));
  QAction* poland =
      MenuAction(help, "PolandHelp1", "Poland Help", QKeySequence(Qt::SHIFT | Qt::Key_F1));
  QAction* about = MenuAction(help, "About1", "About");
  connect(english, &QAction::triggered, this, [this] { EnglishHelp1Click(); });
  connect(russian, &QAction::triggered, this, [this] { RussianHelp1Click(); });
  connect(poland, &QAction::triggered, this, [this] { PolandHelp1Click(); });
  connect(about, &QAction::triggered, this, [this] { About1Click(); });

  // Comes last, when the File, View and Help menus are already on the bar.
  BuildWorkMenus();
}

void MainForm::ConnectControls() {
  connect(go_, &QPushButton::clicked, this, [this] { GoClick(); });
  connect(null00_, &QToolButton::clicked, this, [this] { Null00Click(); });
  // Unlike a menu's triggered, textChanged also comes when code replaces the text, so loading a
  // commentary into the memo runs CommentChange too.
  connect(comment_, &QPlainTextEdit::textChanged, this, [this] { CommentChange(); });
  connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(davezTable_, &ListingTable::DoubleClicked, this, [this] { DavezTableDblClick(); });
  // valueChanged comes for a drag, a key and a setValue in code, but not when the value stays the
  // same.
  connect(trackBar_, &QSlider::valueChanged, this, &MainForm::TrackBarChange);

  // Each button is paired with its handler; a new view button needs a row here or its clicks go
  // nowhere.
  const std::pair<QToolButton*, void (MainForm::*)()> viewButtons[] = {
      {vazTeta_, &MainForm::VazTetaClick},     {vazTeta1_, &MainForm::VazTeta1Click},
      {vazPsi_, &MainForm::VazPsiClick},       {vazPsi1_, &MainForm::VazPsi1Click},
      {vazPhi_, &MainForm::VazPhiClick},       {vazPhi1_, &MainForm::VazPhi1Click},
      {vazStop_, &MainForm::VazStopClick},     {vazForvard_, &MainForm::VazForvardClick},
      {vazBack_, &MainForm::VazBackClick}};
  for (const auto& [button, handler] : viewButtons)
    connect(button, &QToolButton::clicked, this, handler);
  connect(drawArea_, &DrawArea::MousePressed, this, &MainForm::DrawAreaMouseDown);
  connect(drawArea_, &DrawArea::MouseReleased, this, &MainForm::DrawAreaMouseUp);

  // Events for these four widgets pass through MainForm::eventFilter before the widget sees them,
  // which allows handling where no signal is connected. Mouse events over the memo's text go to
  // its viewport and so are not covered.
  fName_->installEventFilter(this);
  editDT_->installEventFilter(this);
  comment_->installEventFilter(this);
  lTime_->installEventFilter(this);
}

// Lays the controls out from the client area's size. At 595 by 380, panTop is 198 and left is 352;
// the name box and memo become 350 wide, the pages 347, the listing 345, and its columns (352 -
// 35) / 6 = 52. In a client lower than 182, panTop is negative: the drawing area gets height 0 and
// the panel slides up, so its bottom stays in view.
void MainForm::FormResize() {
  const int width = client_->width();
  const int height = client_->height();
  const int panTop = height - kPanHeight;
  drawArea_->setGeometry(0, 0, width, std::max(panTop, 0));
  pan_->setGeometry(0, panTop, width, kPanHeight);
  const int left = width - kPanel1Width;  // L
  panel1_->setGeometry(left, 0, kPanel1Width, kPanHeight);

  // In a client narrower than 243, left is negative, so these widths are held at 0. Panel1 keeps
  // its width and its right edge, and its left part is cut off.
  fName_->resize(std::max(left - 2, 0), fName_->height());
  comment_->resize(std::max(left - 2, 0), pageControl_->height() - 29);
  pageControl_->resize(std::max(left - 5, 0), pageControl_->height());
  davezTable_->resize(std::max(left - 7, 0), davezTable_->height());
  davezTable_->SetDefaultColumnWidth((left - 35) / 6);

  // During construction the layout above is enough; there is no loaded configuration to draw yet.
  if (!created_) return;
  // This runs inside Qt's event delivery, which an exception must not leave, so an error from the
  // drawing is caught and shown. The centre is updated first because the drawing must use that of
  // the new size.
  Guard([&] {
    UpdateCentre();
    RedrawView();
  });
}

}  // namespace orbenza

// Controls, resize layout, help and the About box.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "support/FormFixture.h"
#include "ui/AboutBox.h"
#include "ui/LampShape.h"
#include "ui/ListingTable.h"

namespace orbenza::testing {
namespace {

class LayoutTest : public FormFixture {};

TEST_F(LayoutTest, WindowAndControlsStartAsLaidOut) {
  Create();
  EXPECT_EQ(form->objectName(), "MainForm");
  EXPECT_EQ(form->windowTitle(), "  << Orbenza >>");
  const struct {
    const char* name;
    QRect geometry;
  } places[] = {
      {"FName", {0, 153, 350, 21}},      {"PageControl", {2, 0, 347, 152}},
      {"Gravoscope", {120, 0, 121, 17}}, {"Taoscope", {240, 0, 105, 17}},
      {"RadioGroup1", {8, 0, 113, 73}},  {"CheckBox1", {16, 16, 49, 17}},
      {"CheckBox3", {16, 48, 49, 17}},   {"PolyExpSum", {72, 48, 41, 17}},
      {"Null00", {8, 78, 25, 25}},       {"Cool", {48, 80, 41, 17}},
      {"ShowList", {144, 32, 89, 17}},   {"EditDT", {144, 56, 89, 21}},
      {"TrackBar", {128, 81, 113, 33}},  {"VazBack", {12, 107, 37, 22}},
      {"VazPhi", {36, 131, 23, 22}},     {"VazPsi1", {84, 155, 23, 22}},
      {"ShapeLime", {158, 121, 19, 21}}, {"ShapeRed", {182, 121, 19, 21}},
      {"Go", {139, 148, 86, 29}},        {"Panel1", {352, 0, 243, 182}},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(Child<QWidget>(place.name)->geometry(), place.geometry);
  }
  EXPECT_EQ(Child<QFrame>("Pan")->height(), 182);
  EXPECT_EQ(Child<QTabWidget>("PageControl")->tabText(0), "Listing");
  EXPECT_EQ(Child<QTabWidget>("PageControl")->tabText(1), "Commentary");
  EXPECT_EQ(Child<QTabWidget>("PageControl")->currentIndex(), 0);
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->toPlainText(), "No Comment");
  EXPECT_TRUE(Child<QRadioButton>("Gravoscope")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>("Exponential")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("Cool")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("ShowList")->isChecked());
  EXPECT_EQ(Child<QSlider>("TrackBar")->value(), 5);
  EXPECT_EQ(Child<QSlider>("TrackBar")->maximum(), 10);
  EXPECT_EQ(Child<QToolButton>("Null00")->toolTip(), "Make null of velocity");
  EXPECT_EQ(Child<QLabel>("Label1")->text(), "Time:");
  EXPECT_EQ(Child<LampShape>("ShapeLime")->Brush(), QColor(0, 255, 0));
  EXPECT_EQ(Child<QPushButton>("Go")->text(), "Go");
  const QStringList menus = [&] {
    QStringList titles;
    for (QAction* a : form->menuBar()->actions()) titles << a->text();
    return titles;
  }();
  EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Run", "Help"}));
}

// The controls straight on the bottom panel and on the run panel beside it.
QList<QWidget*> PanelControls(QWidget* panel) {
  QList<QWidget*> shown;
  for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) shown << child;
  return shown;
}

// The width a control's caption needs and the width it has, by the style's own
// rectangles: the text of a box or radio button starts after its indicator, a
// push button's is centred in its contents, a tool button's inside its frame.
struct CaptionRoom {
  int needed, available;
};

std::optional<CaptionRoom> RoomOfCaption(QWidget* control) {
  QStyle* style = control->style();
  const auto advance = [&](const QString& text) {
    return control->fontMetrics().horizontalAdvance(text);
  };
  const auto buttonOption = [&](QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return option;
  };
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    const QStyleOptionButton option = buttonOption(box);
    const QRect text = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return CaptionRoom{text.left() + advance(box->text()), box->width()};
  }
  if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    const QStyleOptionButton option = buttonOption(radio);
    const QRect text = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    return CaptionRoom{text.left() + advance(radio->text()), radio->width()};
  }
  if (auto* push = qobject_cast<QPushButton*>(control)) {
    const QStyleOptionButton option = buttonOption(push);
    const QRect text = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    return CaptionRoom{advance(push->text()), text.width()};
  }
  if (auto* tool = qobject_cast<QToolButton*>(control)) {
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
    return CaptionRoom{advance(tool->text()), tool->width() - 2 * frame};
  }
  if (auto* label = qobject_cast<QLabel*>(control))
    return CaptionRoom{advance(label->text()), label->contentsRect().width()};
  return std::nullopt;
}

// What the user sees of the two panels: every control inside its panel, no
// two side by side over each other, and every caption whole. The exact places
// above keep the layout; this keeps it readable in the fonts at hand.
TEST_F(LayoutTest, PanelControlsDoNotOverlapAndShowTheirWholeCaptions) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // Laid over one another on purpose: the mode buttons sit on the empty right
  // of the tab bar, in the "RadioGroup2" strip; the "Formula" box frames its
  // six buttons; the rows of that group are 17 pixels high at a pitch of 16,
  // and Gravoscope is 121 wide at a pitch of 120, so those neighbours share
  // one line of pixels.
  const std::set<std::pair<QString, QString>> overlapsByDesign = {
      {"PageControl", "RadioGroup2"}, {"Gravoscope", "PageControl"}, {"PageControl", "Taoscope"},
      {"Gravoscope", "RadioGroup2"},  {"RadioGroup2", "Taoscope"},   {"Gravoscope", "Taoscope"},
      {"CheckBox1", "RadioGroup1"},   {"CheckBox2", "RadioGroup1"},  {"CheckBox3", "RadioGroup1"},
      {"Exponential", "RadioGroup1"}, {"PolyExpon", "RadioGroup1"},  {"PolyExpSum", "RadioGroup1"},
      {"CheckBox1", "CheckBox2"},     {"CheckBox2", "CheckBox3"},    {"Exponential", "PolyExpon"},
      {"PolyExpSum", "PolyExpon"},
  };
  // Captions the fixed places cut, by at most so many pixels in this style:
  // the closing apostrophe of "(3-:-5)'" and the last column of "PES".
  const std::map<QString, int> cutCaptions = {{"CheckBox3", 2}, {"PolyExpSum", 1}};
  for (const char* panelName : {"Pan", "Panel1"}) {
    auto* panel = Child<QWidget>(panelName);
    const QList<QWidget*> controls = PanelControls(panel);
    ASSERT_FALSE(controls.isEmpty()) << panelName;
    for (int i = 0; i < controls.size(); ++i) {
      QWidget* control = controls[i];
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_TRUE(panel->rect().contains(control->geometry())) << "outside " << panelName;
      for (int j = i + 1; j < controls.size(); ++j) {
        QString a = control->objectName(), b = controls[j]->objectName();
        if (b < a) std::swap(a, b);
        EXPECT_EQ(control->geometry().intersects(controls[j]->geometry()),
                  overlapsByDesign.count({a, b}) == 1)
            << "overlap of " << a.toStdString() << " and " << b.toStdString();
      }
      if (const auto room = RoomOfCaption(control)) {
        const auto cut = cutCaptions.find(control->objectName());
        EXPECT_LE(room->needed, room->available + (cut == cutCaptions.end() ? 0 : cut->second));
      }
    }
  }
}

// Pixels of the middle half of the widget (in both directions) darker than mid-grey.
int DarkPixelsNearCentre(QWidget* widget) {
  const QImage look = widget->grab().toImage();
  int dark = 0;
  for (int y = look.height() / 4; y < look.height() * 3 / 4; ++y)
    for (int x = look.width() / 4; x < look.width() * 3 / 4; ++x)
      if (qGray(look.pixel(x, y)) < 128) ++dark;
  return dark;
}

// The eight arrows in the arrangement of their symbol-font glyphs: zoom out and in
// on the left, the Teta, Phi and Psi pairs around the stop button.
TEST_F(LayoutTest, ViewButtonsShowTheirArrows) {
  Create();
  const struct {
    const char* name;
    const char* glyph;
    int pixels;
  } buttons[] = {
      {"VazBack", "\u2B08", 19},     // north east
      {"VazTeta", "\u21E7", 19},     // up
      {"VazPsi", "\u2B01", 19},      // north west
      {"VazPhi", "\u21E6", 16},      // left
      {"VazStop", "", 19},           // no caption
      {"VazPhi1", "\u21E8", 16},     // right
      {"VazForvard", "\u2B0B", 19},  // south west
      {"VazTeta1", "\u21E9", 19},    // down
      {"VazPsi1", "\u2B03", 19},     // south west
  };
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // The blank stop button shows what the middle of a button without a glyph looks like.
  const int blank = DarkPixelsNearCentre(Child<QToolButton>("VazStop"));
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.name);
    auto* widget = Child<QToolButton>(button.name);
    EXPECT_EQ(widget->text(), QString::fromUtf8(button.glyph));
    EXPECT_EQ(widget->font().pixelSize(), button.pixels);
    if (*button.glyph == '\0') continue;
    // Drawn from the button's own font, not from a fallback or as a missing-glyph box.
    EXPECT_TRUE(QFontMetrics(widget->font()).inFontUcs4(widget->text().toUcs4().front()));
    EXPECT_GT(DarkPixelsNearCentre(widget), blank + 12) << "blank " << blank;
  }
}

// What the user sees of the panel: the tabs end before the mode buttons begin,
// and "Cool" shows its box and its whole caption, white on black.
TEST_F(LayoutTest, TabsAndCoolAreFullyVisible) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* tabs = Child<QTabWidget>("PageControl")->tabBar();
  auto* pan = Child<QFrame>("Pan");
  const int tabsRight = tabs->mapTo(pan, tabs->tabRect(tabs->count() - 1).topRight()).x();
  EXPECT_LT(tabsRight, Child<QRadioButton>("Gravoscope")->x());

  auto* cool = Child<QCheckBox>("Cool");
  ASSERT_FALSE(cool->isChecked());
  QStyleOptionButton option;
  option.initFrom(cool);
  option.text = cool->text();
  const QRect text = cool->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, cool);
  EXPECT_LE(text.left() + cool->fontMetrics().horizontalAdvance(cool->text()), cool->width());
  const QImage look = cool->grab().toImage();
  int box = 0, caption = 0, ground = 0;
  for (int y = 0; y < look.height(); ++y)
    for (int x = 0; x < look.width(); ++x) {
      const int grey = qGray(look.pixel(x, y));
      if (grey > 200 && x < 16) ++box;
      if (grey > 120 && x >= 16) ++caption;
      if (grey < 40) ++ground;
    }
  EXPECT_GT(box, 50);
  EXPECT_GT(caption, 20);
  EXPECT_GT(ground, look.width() * look.height() / 3);
}

struct ResizeCase {
  int clientWidth;
  int nameWidth, pageWidth, tableWidth, columnWidth;
};

class ResizeLayout : public FormFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeLayout, WidthsFollowTheLeftOfPanel1) {
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const ResizeCase c = GetParam();
  // Through another size first so that every case is a real change.
  form->resize(c.clientWidth + 37, form->height());
  form->resize(c.clientWidth, form->height());
  QApplication::processEvents();
  QWidget* client = form->centralWidget();
  ASSERT_EQ(client->width(), c.clientWidth);
  EXPECT_EQ(Child<QFrame>("Panel1")->x(), c.clientWidth - 243);
  EXPECT_EQ(Child<QLineEdit>("FName")->width(), c.nameWidth);
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->width(), c.nameWidth);
  EXPECT_EQ(Child<QPlainTextEdit>("Comment")->height(), 123);
  EXPECT_EQ(Child<QTabWidget>("PageControl")->width(), c.pageWidth);
  EXPECT_EQ(Child<ListingTable>("DavezTable")->width(), c.tableWidth);
  EXPECT_EQ(Child<ListingTable>("DavezTable")->DefaultColumnWidth(), c.columnWidth);
  EXPECT_EQ(Child<QFrame>("Pan")->y(), client->height() - 182);
  EXPECT_EQ(state.View.CentreY, (client->height() - 182) / 2);
  EXPECT_EQ(form->Picture().width(), form->frameGeometry().width());
}

INSTANTIATE_TEST_SUITE_P(Widths, ResizeLayout,
                         ::testing::Values(ResizeCase{595, 350, 347, 345, 52},
                                           ResizeCase{695, 450, 447, 445, 69}),
                         [](const auto& info) {
                           return "Client" + std::to_string(info.param.clientWidth);
                         });

TEST_F(LayoutTest, EnglishHelpShowsHelpAndChangesNothing) {
  CreateWith("h.orbz", [](SimulationState& s) { PutParticle(s, 1, 1, 2, 3); });
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const SimulationState before = state;
  const QImage picture = form->Picture().copy();
  QTest::keyClick(form.get(), Qt::Key_F1);
  auto* help = form->findChild<QDialog*>("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  help->close();
  QApplication::processEvents();
  EXPECT_EQ(state.CurrentFileName, before.CurrentFileName);
  EXPECT_EQ(state.DisplayMode, before.DisplayMode);
  EXPECT_EQ(state.Dt, before.Dt);
  EXPECT_EQ(state.View.Scale, before.View.Scale);
  EXPECT_EQ(state.View.Orientation, before.View.Orientation);
  EXPECT_EQ(state.Table.X[1], before.Table.X[1]);
  EXPECT_EQ(form->Picture(), picture);
  EXPECT_TRUE(prompts.HelpFiles.isEmpty());
}

// The help files are looked for in the working folder.
struct HelpCase {
  const char* Name;
  bool FilesThere;
  bool DesktopOpensThem;
};

class HelpTest : public FormFixture, public ::testing::WithParamInterface<HelpCase> {
 protected:
  void SetUp() override {
    previousFolder_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.Path().string())));
  }
  void TearDown() override { QDir::setCurrent(previousFolder_); }
  QString Path(const char* name) const { return QString::fromStdString(File(name)); }

 private:
  QString previousFolder_;
};

TEST_P(HelpTest, RussianAndPolandHelpOpenTheirFilesOrSaySoNamingThem) {
  if (GetParam().FilesThere) {
    WriteBytes(File("HlpOrbRu.hlp"), "ru");
    WriteBytes(File("HlpOrbPl.hlp"), "pl");
  }
  prompts.HelpOpens = GetParam().DesktopOpensThem;
  Create();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keyClick(form.get(), Qt::Key_F1, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_F1, Qt::ShiftModifier);

  const QStringList paths{Path("HlpOrbRu.hlp"), Path("HlpOrbPl.hlp")};
  EXPECT_EQ(prompts.HelpFiles, GetParam().FilesThere ? paths : QStringList());
  if (GetParam().FilesThere && GetParam().DesktopOpensThem) {
    EXPECT_TRUE(prompts.Errors.isEmpty());
  } else {
    EXPECT_EQ(prompts.Errors, (QStringList{
                                  "The help file \"" + paths[0] + "\" could not be opened.",
                                  "The help file \"" + paths[1] + "\" could not be opened.",
                              }));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HelpTest,
                         ::testing::Values(HelpCase{"Opened", true, true},
                                           HelpCase{"Missing", false, true},
                                           HelpCase{"NoProgramForThem", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LayoutTest, AboutBoxHasItsOkButton) {
  TAboutBox box("/somewhere/Start.-oz-");
  EXPECT_EQ(box.objectName(), "AboutBox");
  EXPECT_EQ(box.windowTitle(), "About");
  EXPECT_EQ(box.size(), QSize(343, 222));
  auto* ok = box.findChild<QPushButton*>("OKButton");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->geometry(), QRect(135, 188, 75, 25));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_TRUE(box.findChild<QLabel*>("StartFile")->text().contains("/somewhere/Start.-oz-"));
  box.show();
  ok->click();
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace orbenza::testing

// A monkey at the keyboard and mouse: a seeded random sequence of clicks, key
// presses, typed and pasted text, menu commands and shortcuts over every
// control of the main window and the editing dialog, with runs started and
// stopped and every dialog answered at random. It passes when nothing
// crashes, every run can be stopped at the end, no command repeats a message
// without end, and the state's invariants hold between steps.
//
// The seed is printed; ORBENZA_MONKEY_SEED=<seed> replays a sequence and
// ORBENZA_MONKEY_ACTIONS=<n> sets its length.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HangWatch.h"
#include "QtPrinting.h"
#include "state/ConfigFile.h"
#include "state/ExtendedCodec.h"
#include "support/FakePrompts.h"
#include "support/TempFolder.h"
#include "ui/DrawArea.h"
#include "ui/EditDlg.h"
#include "ui/MainForm.h"

namespace orbenza::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultActions = 3000;  // the sanitizers make every action several times slower
#else
constexpr int kDefaultActions = 10000;
#endif
// More messages than this from one action is a message repeated without end.
constexpr int kMaxMessagesPerAction = 3;

using Random = std::mt19937_64;

int Pick(Random& random, int count) {
  return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(random));
}

template <typename T>
const T& PickOf(Random& random, const std::vector<T>& items) {
  return items[static_cast<std::size_t>(Pick(random, static_cast<int>(items.size())))];
}

// File dialogs and questions answered at random, through the scripted double.
class RandomPrompts : public FakePrompts {
 public:
  RandomPrompts(Random& random, std::vector<QString> openNames, std::vector<QString> saveNames)
      : random_(random), openNames_(std::move(openNames)), saveNames_(std::move(saveNames)) {}

  std::optional<QString> OpenFileName(QWidget* parent) override {
    OpenAnswers.push_back(Pick(random_, 5) == 0 ? QString() : PickOf(random_, openNames_));
    auto answer = FakePrompts::OpenFileName(parent);
    if (answer) ++ChosenOpens;
    return answer;
  }
  void ShowError(QWidget* parent, const QString& message) override {
    ++MessagesThisTurn;
    FakePrompts::ShowError(parent, message);
  }
  void ShowInformation(QWidget* parent, const QString& message) override {
    ++MessagesThisTurn;
    FakePrompts::ShowInformation(parent, message);
  }

  int ChosenOpens = 0;       // file dialogs of Open answered with a name
  int MessagesThisTurn = 0;  // messages since the monkey's last action began
  std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) override {
    SaveAnswers.push_back(Pick(random_, 4) == 0 ? QString() : PickOf(random_, saveNames_));
    return FakePrompts::SaveFileName(parent, initialName);
  }
  bool AskYesNo(QWidget* parent, const QString& message) override {
    YesNoAnswers.push_back(Pick(random_, 2) == 0);
    return FakePrompts::AskYesNo(parent, message);
  }

 private:
  Random& random_;
  std::vector<QString> openNames_;
  std::vector<QString> saveNames_;
};

// The same value as stored in a file (a NaN equals any NaN of the same sign).
bool SameValue(Extended a, Extended b) {
  std::uint8_t left[kExtendedSize];
  std::uint8_t right[kExtendedSize];
  EncodeExtended(a, left);
  EncodeExtended(b, right);
  return std::memcmp(left, right, kExtendedSize) == 0;
}

const std::vector<QString> kTexts = {
    "0.001", "0,5",    "-2.5", "1E-5", "1e4932", "1E-5000",
    "abc",   "NAN",    "INF",  "",     "  7 ",   "99999999999999999999",
    "-0",    "1.5E20", "3",    "60",   "61",     "-1",
    "0",     "2.2.2",  "1e"};
// Only pasted: key clicks can type nothing but ASCII.
const std::vector<QString> kPastedOnly = {QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "1\n2\n3",
                                          QString(300, '9')};

const std::vector<std::pair<int, Qt::KeyboardModifiers>> kKeys = {
    {Qt::Key_0, {}},
    {Qt::Key_1, {}},
    {Qt::Key_5, {}},
    {Qt::Key_Period, {}},
    {Qt::Key_Comma, {}},
    {Qt::Key_Minus, {}},
    {Qt::Key_E, {}},
    {Qt::Key_A, {}},
    {Qt::Key_Backspace, {}},
    {Qt::Key_Delete, {}},
    {Qt::Key_Return, {}},
    {Qt::Key_Enter, {}},
    {Qt::Key_Escape, {}},
    {Qt::Key_Tab, {}},
    {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Up, {}},
    {Qt::Key_Down, {}},
    {Qt::Key_Left, {}},
    {Qt::Key_Right, {}},
    {Qt::Key_PageDown, {}},
    {Qt::Key_Space, {}},
    {Qt::Key_F2, {}},
    {Qt::Key_F3, {}},
    {Qt::Key_F1, {}},
    {Qt::Key_S, Qt::ControlModifier},
    {Qt::Key_X, Qt::AltModifier},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Plus, {}},
    {Qt::Key_Asterisk, {}},
    {Qt::Key_Slash, {}},
    {Qt::Key_Home, {}},
    {Qt::Key_End, {}},
    {Qt::Key_Insert, {}},
    {Qt::Key_T, Qt::ControlModifier},
};

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QByteArray seedText = qgetenv("ORBENZA_MONKEY_SEED");
    seed_ = seedText.isEmpty() ? std::random_device{}() : seedText.toULongLong();
    const QByteArray actionsText = qgetenv("ORBENZA_MONKEY_ACTIONS");
    actions_ = actionsText.isEmpty() ? kDefaultActions : actionsText.toInt();
    trace_ = !qgetenv("ORBENZA_MONKEY_TRACE").isEmpty();
    std::printf("monkey seed: %llu (replay with ORBENZA_MONKEY_SEED=%llu)\n",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_));
    std::fflush(stdout);
    random_.seed(seed_);
    MakeFiles();
  }

  void TearDown() override {
    dialog_.reset();
    form_.reset();
  }

  std::string File(const std::string& name) const { return folder_.File(name); }

  // Configurations to open: one that runs, one that faults at once, one of
  // sixty particles, one too short and the names of files that are not there.
  void MakeFiles() {
    SimulationState square;
    square.Dt = 0.01L;
    square.AnnDistance = 0.01L;
    for (int slot = 1; slot <= 4; ++slot) {
      square.Table.Present[slot] = 1;
      square.Table.A[slot] = square.Table.B[slot] = square.Table.C[slot] = 1;
      square.Table.D[slot] = square.Table.F[slot] = 1;
      square.Table.X[slot] = slot == 1 || slot == 4 ? -1 : 1;
      square.Table.Y[slot] = slot <= 2 ? -1 : 1;
    }
    WriteConfiguration(square, File("square.orbz"));
    SimulationState clash = square;
    clash.Table.X[2] = clash.Table.X[1];
    clash.Table.Y[2] = clash.Table.Y[1];
    WriteConfiguration(clash, File("clash.orbz"));
    SimulationState crowd;
    crowd.Dt = 0.001L;
    crowd.AnnDistance = 0.2L;
    crowd.AnnEnabled = 1;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      crowd.Table.Present[slot] = 1;
      crowd.Table.A[slot] = crowd.Table.B[slot] = crowd.Table.C[slot] = 1;
      crowd.Table.D[slot] = crowd.Table.F[slot] = 1;
      crowd.Table.X[slot] = std::cos(slot * 0.7L) * (1 + slot % 5);
      crowd.Table.Y[slot] = std::sin(slot * 0.7L) * (1 + slot % 3);
      crowd.Table.Z[slot] = (slot % 7) - 3;
    }
    WriteConfiguration(crowd, File("crowd.orbz"));
    testing::WriteBytes(File("short.orbz"), std::string(100, '\1'));
    std::filesystem::create_directory(File("folder.orbz"));
  }

  void Start() {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder_.Path().string()));
    testing::WriteBytes(File("Start.-oz-"), File("square.orbz"));
    const auto q = [this](const char* name) { return QString::fromStdString(File(name)); };
    prompts_ = std::make_unique<RandomPrompts>(
        random_,
        std::vector<QString>{q("square.orbz"), q("clash.orbz"), q("crowd.orbz"), q("short.orbz"),
                             q("missing.orbz"), q("folder.orbz"), q("saved.orbz")},
        std::vector<QString>{q("saved.orbz"), q("saved.orbz"), q("other.orbz"), q("folder.orbz"),
                             q("none/x.orbz"), q("Start.-oz-")});
    form_ = std::make_unique<MainForm>(state_, *prompts_, File("Start.-oz-"));
    MainForm* window = form_.get();
    dialog_ = std::make_unique<TEditDlg>(
        state_, *prompts_, [window] { return window->TaonMode(); }, window);
    TEditDlg* editDlg = dialog_.get();
    form_->SetEditDialogRunner([editDlg] { return editDlg->exec() == QDialog::Accepted; });
    form_->SetAfterStepObserver([this] {
      ++steps_;
      CheckInLine(true);  // a completed step
    });
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    CheckInLine(false);  // the start-up loaded square.orbz
  }

  // The window (or dialog) that takes the user's input now.
  QWidget* Target() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return form_.get();
  }

  template <typename T>
  std::vector<T*> Usable(QWidget* top) const {
    std::vector<T*> out;
    for (T* w : top->findChildren<T*>()) {
      if (w->isVisible() && w->isEnabled() && w->window() == top) out.push_back(w);
    }
    return out;
  }

  QString RandomText() {
    if (Pick(random_, 3) == 0) {
      QString junk;
      const int length = Pick(random_, 12);
      for (int i = 0; i < length; ++i) junk += QChar(u"0123456789.,-+eE aZ\t;"[Pick(random_, 21)]);
      return junk;
    }
    return PickOf(random_, kTexts);
  }

  void ClickButton(QWidget* top) {
    const auto buttons = Usable<QAbstractButton>(top);
    if (buttons.empty()) return;
    QAbstractButton* button = PickOf(random_, buttons);
    Trace("click %s", button->objectName().toStdString().c_str());
    // The Go button is pressed more often, so runs start and stop throughout.
    if (top == form_.get() && Pick(random_, 3) == 0) {
      button = form_->findChild<QPushButton*>("Go");
      if (!button->isEnabled()) return;
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }

  void TriggerMenu() {
    std::vector<QAction*> actions;
    for (QAction* action : form_->findChildren<QAction*>()) {
      if (action->isEnabled() && !action->isSeparator() && !action->menu())
        actions.push_back(action);
    }
    if (actions.empty()) return;
    QAction* action = PickOf(random_, actions);
    Trace("menu %s", action->objectName().toStdString().c_str());
    action->trigger();
  }

  void PressKey(QWidget* top) {
    const auto& [key, modifiers] = PickOf(random_, kKeys);
    QWidget* focus = QApplication::focusWidget();
    QWidget* to = focus != nullptr && focus->window() == top ? focus : top;
    Trace("key %x %x to %s", key, static_cast<int>(modifiers),
          to->objectName().toStdString().c_str());
    QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
  }

  void TypeText(QWidget* top, bool paste) {
    std::vector<QWidget*> boxes;
    for (QLineEdit* e : Usable<QLineEdit>(top)) boxes.push_back(e);
    for (QPlainTextEdit* e : Usable<QPlainTextEdit>(top)) boxes.push_back(e);
    if (boxes.empty()) return;
    QWidget* box = PickOf(random_, boxes);
    box->setFocus(Qt::MouseFocusReason);
    if (Pick(random_, 2) == 0) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    const QString text =
        paste && Pick(random_, 4) == 0 ? PickOf(random_, kPastedOnly) : RandomText();
    Trace("%s '%s' into %s", paste ? "paste" : "type", text.toStdString().c_str(),
          box->objectName().toStdString().c_str());
    if (paste) {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(box, text);
    }
  }

  void ClickCell(QWidget* top) {
    const auto tables = Usable<QTableView>(top);
    if (tables.empty()) return;
    QTableView* table = PickOf(random_, tables);
    QWidget* viewport = table->viewport();
    const QPoint at(Pick(random_, std::max(1, viewport->width())),
                    Pick(random_, std::max(1, viewport->height())));
    if (Pick(random_, 3) == 0)
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  }

  void MoveFocus(QWidget* top) {
    std::vector<QWidget*> widgets;
    for (QWidget* w : Usable<QWidget>(top)) {
      if (w->focusPolicy() != Qt::NoFocus) widgets.push_back(w);
    }
    if (!widgets.empty()) PickOf(random_, widgets)->setFocus(Qt::TabFocusReason);
  }

  void DragOnPicture() {
    auto* area = form_->findChild<DrawArea*>("DrawArea");
    if (area == nullptr || !area->isVisible()) return;
    const Qt::MouseButton button = Pick(random_, 2) == 0 ? Qt::LeftButton : Qt::RightButton;
    const QPoint from(Pick(random_, std::max(1, area->width())),
                      Pick(random_, std::max(1, area->height())));
    const QPoint to(Pick(random_, std::max(1, area->width())),
                    Pick(random_, std::max(1, area->height())));
    QTest::mousePress(area, button, {}, from);
    QTest::mouseRelease(area, button, {}, to);
  }

  void MoveSlider(QWidget* top) {
    const auto sliders = Usable<QSlider>(top);
    if (sliders.empty()) return;
    QSlider* slider = PickOf(random_, sliders);
    slider->setValue(slider->minimum() + Pick(random_, slider->maximum() - slider->minimum() + 1));
  }

  // ORBENZA_MONKEY_TRACE=1 prints every action, to find where a replay goes wrong.
  template <typename... Args>
  void Trace(const char* format, Args... args) {
    if (!trace_) return;
    std::fprintf(stderr, "%d: ", actionsDone_);
    std::fprintf(stderr, format, args...);
    std::fprintf(stderr, "\n");
  }

  void Act() {
    QWidget* top = Target();
    Trace("in %s", top->objectName().toStdString().c_str());
    const bool main = top == form_.get();
    if (main && !form_->isVisible()) {
      form_->show();  // File > Exit closed it; the user starts the program again
      return;
    }
    const auto* dialog = qobject_cast<QDialog*>(top);
    if (dialog != nullptr && dialog != dialog_.get() && Pick(random_, 2) == 0) {
      // The About box and other small dialogs: closed as often as they are clicked in.
      QTest::keyClick(top, Qt::Key_Escape);
      return;
    }
    switch (Pick(random_, main ? 11 : 8)) {
      case 0:
      case 1:
        return ClickButton(top);
      case 2:
        return PressKey(top);
      case 3:
        return TypeText(top, false);
      case 4:
        return TypeText(top, true);
      case 5:
        return ClickCell(top);
      case 6:
        return MoveFocus(top);
      case 7:
        return MoveSlider(top);
      case 8:
      case 9:
        return TriggerMenu();
      default:
        if (Pick(random_, 4) == 0) {
          const int width = 200 + Pick(random_, 900);
          const int height = 200 + Pick(random_, 700);
          Trace("resize %d x %d", width, height);
          form_->resize(width, height);
          return;
        }
        return DragOnPicture();
    }
  }

  // Between any two actions: the slot count and the Go button in the structure view.
  void CheckInvariants() {
    ASSERT_EQ(state_.SlotCount, kSlotCount);
    auto* go = form_->findChild<QPushButton*>("Go");
    if (state_.DisplayMode) {
      ASSERT_FALSE(go->isEnabled()) << "Go enabled in the structure view";
    }
  }

  // After a completed step (present slots) or a load (all slots): the working
  // copies and the draw coordinates equal the positions and velocities.
  void CheckInLine(bool presentOnly) {
    const ParticleTable& t = state_.Table;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      if (presentOnly && !state_.IsPresent(slot)) continue;
      SCOPED_TRACE("slot " + std::to_string(slot) +
                   (presentOnly ? " after a step" : " after a load"));
      ASSERT_TRUE(SameValue(t.NextX[slot], t.X[slot]) && SameValue(t.NextY[slot], t.Y[slot]) &&
                  SameValue(t.NextZ[slot], t.Z[slot]))
          << "working positions differ from the positions";
      ASSERT_TRUE(SameValue(t.NextUx[slot], t.Ux[slot]) && SameValue(t.NextUy[slot], t.Uy[slot]) &&
                  SameValue(t.NextUz[slot], t.Uz[slot]))
          << "working velocities differ from the velocities";
      ASSERT_TRUE(SameValue(t.DrawX[slot], t.X[slot]) && SameValue(t.DrawY[slot], t.Y[slot]) &&
                  SameValue(t.DrawZ[slot], t.Z[slot]))
          << "draw coordinates differ from the positions";
    }
  }

  // One action per turn; the next turn is queued first, so it also comes
  // inside a run's event handling or a dialog's own event loop.
  void Turn() {
    if (done_ || ::testing::Test::HasFatalFailure()) return Finish();
    QTimer::singleShot(0, form_.get(), [this] { Turn(); });
    if (QApplication::activeModalWidget() == nullptr) CheckInvariants();
    if (::testing::Test::HasFatalFailure()) return;
    prompts_->MessagesThisTurn = 0;
    hangWatch_.Reset();
    const int opensBefore = prompts_->ChosenOpens;
    const qsizetype errorsBefore = prompts_->Errors.size();
    Act();
    ++actionsDone_;
    // A run or a dialog started by the action has its own turns inside; the
    // count is of the messages since the last of them began.
    ASSERT_LE(prompts_->MessagesThisTurn, kMaxMessagesPerAction)
        << "messages without end: "
        << prompts_->Errors.mid(prompts_->Errors.size() - 3).join("|").toStdString();
    // An Open that went through loaded every slot.
    if (prompts_->ChosenOpens == opensBefore + 1 && prompts_->Errors.size() == errorsBefore &&
        QApplication::activeModalWidget() == nullptr) {
      CheckInLine(false);
    }
    if (actionsDone_ >= actions_) done_ = true;
  }

  // Ends the sequence: dialogs closed, the run stopped, the outer loop left.
  void Finish() {
    if (finished_) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      QTimer::singleShot(0, form_.get(), [this] { Finish(); });
      return;
    }
    if (!state_.Stopped) {
      ++stopAttempts_;
      auto* go = form_->findChild<QPushButton*>("Go");
      if (stopAttempts_ > 3) {
        ADD_FAILURE() << "the run could not be stopped";
      } else {
        go->click();  // a fault-abandoned run needs this click; a running one ends after its step
        QTimer::singleShot(0, form_.get(), [this] { Finish(); });
        return;
      }
    }
    finished_ = true;
    loop_.quit();
  }

  std::uint64_t seed_ = 0;
  int actions_ = kDefaultActions;
  bool trace_ = false;
  Random random_;
  TempFolder folder_;
  SimulationState state_;
  std::unique_ptr<RandomPrompts> prompts_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<TEditDlg> dialog_;
  QEventLoop loop_;
  HangWatch hangWatch_;
  bool done_ = false;
  bool finished_ = false;
  int actionsDone_ = 0;
  int stopAttempts_ = 0;
  long steps_ = 0;
};

TEST_F(MonkeyTest, RandomUseNeverBreaksTheProgram) {
  SCOPED_TRACE("monkey seed " + std::to_string(seed_));
  Start();
  qApp->installEventFilter(&hangWatch_);
  QTimer::singleShot(0, form_.get(), [this] { Turn(); });
  loop_.exec();
  qApp->removeEventFilter(&hangWatch_);
  EXPECT_TRUE(finished_);
  EXPECT_TRUE(state_.Stopped);
  std::printf("monkey: %d actions, %ld steps, %lld messages\n", actionsDone_, steps_,
              static_cast<long long>(prompts_->Errors.size() + prompts_->Informations.size()));
  // The window still answers: a configuration opens and lists.
  prompts_->Errors.clear();
  QApplication::processEvents();
  EXPECT_NO_THROW(ReadConfiguration(state_, File("square.orbz")));
}

}  // namespace
}  // namespace orbenza::testing

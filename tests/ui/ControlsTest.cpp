/*
 * Exercises buttons, labels, canvases and the splitter through real Qt widgets. The base fixture
 * makes a window of 400 by 300, and Add creates a control and places it there; tests then work the
 * control from code or send mouse and key events to its widget, and check both sides. A second
 * fixture builds on the first and sets a splitter bar between two labels.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "framework/core/EventLoop.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowSplitter.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>();
    window->SetSize(400, 300);
  }
  // Runs also after a failed ASSERT has ended the test body early, so no window stays open for the
  // next test.
  void TearDown() override { CloseAllWindows(); }

  // The name is what the control's Name() answers later; the test of the default and cancel
  // buttons tells its buttons apart by it.
  template <class T>
  std::shared_ptr<T> Add(const std::string& name, int left, int top, int width, int height) {
    auto control = std::make_shared<T>();
    control->SetBounds(left, top, width, height);
    window->AddControl(name, control);
    return control;
  }

  std::shared_ptr<Window> window;
};

TEST_F(ControlsTest, PushButtonRunsItsActionOnlyWhileEnabled) {
  auto button = Add<PushButton>("button", 10, 10, 100, 20);
  button->Caption("Go");
  int pressed = 0;
  button->Action = [&](PushButton& control) {
    EXPECT_EQ(&control, button.get());
    ++pressed;
  };
  window->Open();
  // One press by mouse and one from code make 2. After the button is disabled the same two ways
  // are tried again, and the count must stay at 2.
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  button->Push();
  EXPECT_EQ(pressed, 2);
  button->Enabled(false);
  EXPECT_FALSE(button->Enabled());
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  button->Push();
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(button->Caption(), "Go");
}

// Input that a long action's yields hold back (a close asked for during an
// export) is handled once the action returns, not at the next unrelated event:
// the event loop does not wait after such an action.
TEST_F(ControlsTest, AfterAnActionThatYieldedTheEventLoopDoesNotWait) {
  auto button = Add<PushButton>("button", 10, 10, 100, 20);
  button->Action = [](PushButton&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the yield's throttle
    YieldToEventLoop();
  };
  window->Open();
  // Handles what opening the window left in the queue, so that those events cannot be what ends
  // the wait below.
  QApplication::processEvents();
  button->Push();
  bool waitedForTheGuard = false;
  // Keeps a failure from hanging the test: if the loop does wait with nothing to do, this timer
  // wakes it after 3 seconds and sets the flag.
  QTimer::singleShot(3000, [&] { waitedForTheGuard = true; });
  QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_FALSE(waitedForTheGuard);
}

TEST_F(ControlsTest, DefaultAndCancelButtonsAnswerReturnAndEscape) {
  auto ok = Add<PushButton>("ok", 10, 10, 100, 20);
  auto cancel = Add<PushButton>("cancel", 10, 40, 100, 20);
  auto other = Add<PushButton>("other", 10, 70, 100, 20);
  std::vector<std::string> pressed;
  for (auto* button : {ok.get(), cancel.get(), other.get()})
    button->Action = [&](PushButton& control) { pressed.push_back(control.Name()); };
  ok->Default(true);
  cancel->Cancel(true);
  window->Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->WindowWidget()));
  // The focus goes to a button that is neither default nor cancel, so the keys have to find the
  // other two through the window.
  other->Widget()->setFocus();
  QTest::keyClick(window->WindowWidget(), Qt::Key_Escape);
  QTest::keyClick(window->WindowWidget(), Qt::Key_Return);
  EXPECT_EQ(pressed, (std::vector<std::string>{"cancel", "ok"}));
}

TEST_F(ControlsTest, AnExceptionInAnActionBecomesTheDefaultMessageAndTheButtonWorksOn) {
  auto button = Add<PushButton>("button", 10, 10, 100, 20);
  int pressed = 0;
  button->Action = [&](PushButton&) {
    // Only the first press throws. The second shows that the button still runs its action, and the
    // single expected message that it reported nothing more.
    if (++pressed == 1) throw NilObjectException("The object is nil.");
  };
  window->Open();
  button->Push();
  button->Push();
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(
      TestDialogs().messages,
      (std::vector<std::string>{"An exception of class NilObjectException was not handled.\n\nThe object is nil."}));
}

TEST_F(ControlsTest, LabelSettingsReachTheWidget) {
  auto label = Add<Label>("label", 10, 10, 200, 20);
  label->Text("shop.sqlite");
  label->TextAlign(Label::AlignRight);
  label->TextColor(RGB(0, 0, 255));
  label->Bold(true);
  // The settings are read from the QLabel as well, since a value that was merely stored in the
  // control would pass a check of the control alone. The cast is unchecked and relies on the label
  // being built on a QLabel.
  auto* widget = static_cast<QLabel*>(label->Widget());
  EXPECT_EQ(label->Text(), "shop.sqlite");
  EXPECT_EQ(widget->text(), "shop.sqlite");
  // A mask instead of an equality, because the alignment also carries a vertical flag.
  EXPECT_TRUE(widget->alignment() & Qt::AlignRight);
  EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(widget->font().bold());
  EXPECT_FALSE(widget->wordWrap());
  EXPECT_EQ(widget->textInteractionFlags(), Qt::NoTextInteraction);
}

TEST_F(ControlsTest, CanvasPaintsThroughItsPaintEvent) {
  auto canvas = Add<Canvas>("canvas", 10, 10, 40, 30);
  int painted = 0;
  canvas->Paint = [&](Canvas&, Graphics& g) {
    ++painted;
    EXPECT_EQ(g.Width(), 40);
    EXPECT_EQ(g.Height(), 30);
    g.ForeColor = RGB(255, 0, 0);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.ForeColor = RGB(0, 0, 255);
    g.DrawRect(0, 0, g.Width(), g.Height());
  };
  window->Open();
  // Grabbing renders the widget and so runs the paint handler. The count is checked as at least 1
  // because opening the window may have painted too.
  QImage image = canvas->Widget()->grab().toImage();
  EXPECT_GE(painted, 1);
  EXPECT_EQ(image.pixelColor(20, 15), QColor(255, 0, 0));
  // The blue outline is drawn over the red fill and is one pixel wide: on 40 by 30 it covers
  // columns 0 and 39 and rows 0 and 29, so (1, 1) is still red.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(39, 29), QColor(0, 0, 255)) << "the outline lies inside the rectangle";
  EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 0));
}

class SplitterTest : public ControlsTest {
 protected:
  // The geometry leaves one pixel on each side of the bar: the left label ends at 20 + 225 = 245
  // and the bar starts at 246; the bar ends at 260 and the right label starts at 261. That label
  // ends at 380, 20 short of the window's edge.
  void SetUp() override {
    ControlsTest::SetUp();
    before = Add<Label>("before", 20, 52, 225, 100);
    after = Add<Label>("after", 261, 52, 119, 100);
    // Locked on all four sides, so the label stretches with the window; the resize at the end of
    // the first splitter test depends on it.
    after->SetLocks(true, true, true, true);
    splitter = Add<WindowSplitter>("splitter", 246, 52, 14, 100);
    splitter->AddControl(*before, true);
    splitter->AddControl(*after, false);
  }
  std::shared_ptr<Label> before, after;
  std::shared_ptr<WindowSplitter> splitter;
};

TEST_F(SplitterTest, MovingTheBarSharesTheWidthAndKeepsTheMinimumOnEachSide) {
  splitter->MoveBar(150);
  EXPECT_EQ(before->Width(), 129);  // 150 - 1 - 20
  // 150 + 14 for the bar + 1 for the gap; the width shrinks to 215 to keep the right edge at 380.
  EXPECT_EQ(after->Left(), 165);
  EXPECT_EQ(after->Left() + after->Width(), 380) << "the right edge stays";

  splitter->MoveBar(-500);
  // Far out of range the bar stops where the left label is still 35 wide: 20 + 35 + 1 puts it at
  // 56.
  EXPECT_EQ(before->Width(), 35);
  EXPECT_EQ(splitter->Left(), 56);

  splitter->MoveBar(5000);
  // At the other end the right label keeps 35, so it starts at 345 and the bar stands at 345 - 1 -
  // 14 = 330.
  EXPECT_EQ(after->Width(), 35);
  EXPECT_EQ(after->Left() + after->Width(), 380);
  EXPECT_EQ(splitter->Left() + splitter->Width() + 1, after->Left());

  // The locks work from the new geometry: the list after the bar still
  // takes the window's growth.
  window->SetSize(500, 300);
  // The window grew by 100, and the right edge moves with it from 380 to 480.
  EXPECT_EQ(after->Left() + after->Width(), 480);
}

TEST_F(SplitterTest, DraggingTheBarWithTheMouseMovesIt) {
  window->Open();
  QWidget* bar = splitter->Widget();
  // Positions are relative to the bar, so a drag to the left beyond its edge has a negative x.
  auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, 10), bar->mapToGlobal(QPointF(x, 10)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  };
  send(QEvent::MouseButtonPress, 7, Qt::LeftButton);
  send(QEvent::MouseMove, 7 - 46, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 7 - 46, Qt::NoButton);
  // From 7 to -39 is 46 to the left, and 246 - 46 = 200. The neighbours follow: 200 - 1 - 20 = 179
  // for the left width, 200 + 14 + 1 = 215 for the right start.
  EXPECT_EQ(splitter->Left(), 200);
  EXPECT_EQ(before->Width(), 179);
  EXPECT_EQ(after->Left(), 215);
}

}  // namespace

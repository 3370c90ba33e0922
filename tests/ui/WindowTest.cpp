/*
 * Drives real Qt windows through the framework's Window class and checks their geometry, the order
 * of their Open and Close events and how long a window object lives. Handlers of the helper
 * classes write to the shared list gEvents, which the tests compare as a whole. Where a result
 * depends on the event loop or the window system, a test first processes events or waits for the
 * window to be exposed or active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <chrono>
#include <thread>

#include "framework/core/EventLoop.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Writes its Open and Close events to a list it does not own. The events pointer has to be set
// before the window opens or closes, because both handlers write through it.
class RecordingWindow : public Window {
 public:
  std::vector<std::string>* events = nullptr;

 protected:
  void Event_Open() override { events->push_back("window Open"); }
  void Event_Close() override { events->push_back("window Close"); }
};

std::vector<std::string> gEvents;

// Sets the list in its constructor because ImplicitInstance creates and opens the window in one
// call, which leaves a test no moment to set it in between.
class EventWindow : public RecordingWindow {
 public:
  EventWindow() { events = &gEvents; }
};

class WindowTest : public testing::Test {
 protected:
  void TearDown() override {
    // Closing can still raise Close events, so the list is emptied afterwards; the other way round
    // they would show up in the next test.
    CloseAllWindows();
    gEvents.clear();
  }
};

struct LockCase {
  bool left, top, right, bottom;
  int expectLeft, expectTop, expectWidth, expectHeight;
};

// A 300 by 200 window holding a control at 20, 30, 100 by 40, grown by 50 and 60.
TEST_F(WindowTest, LockedEdgesKeepTheirDistanceWhenTheWindowIsResized) {
  // The control ends at 120 of 300 across and at 70 of 200 down, which leaves 180 to the right and
  // 130 below. At 350 by 260, a lock on the right alone gives a left of 350 - 180 - 100 = 70, and
  // a lock on the bottom alone gives a top of 260 - 130 - 40 = 90. Opposite locks keep both
  // distances and change the size instead: 350 - 20 - 180 = 150 wide.
  const LockCase cases[] = {
      {true, true, false, false, 20, 30, 100, 40},  // left, top: stays
      {true, true, true, false, 20, 30, 150, 40},   // left and right: widens
      {false, true, true, false, 70, 30, 100, 40},  // right only: moves
      {true, true, false, true, 20, 30, 100, 100},  // top and bottom: grows
      {true, false, false, true, 20, 90, 100, 40},  // bottom only: moves down
      {false, false, true, true, 70, 90, 100, 40},  // right and bottom: follows the corner
      {true, true, true, true, 20, 30, 150, 100},   // all four
  };
  for (const LockCase& lock : cases) {
    auto window = std::make_shared<Window>();
    window->SetSize(300, 200);
    auto control = std::make_shared<Label>();
    control->SetBounds(20, 30, 100, 40);
    control->SetLocks(lock.left, lock.top, lock.right, lock.bottom);
    window->AddControl("label", control);
    window->SetSize(350, 260);
    EXPECT_EQ(control->Left(), lock.expectLeft);
    EXPECT_EQ(control->Top(), lock.expectTop);
    EXPECT_EQ(control->Width(), lock.expectWidth);
    EXPECT_EQ(control->Height(), lock.expectHeight);
    EXPECT_EQ(control->Widget()->geometry(),
              QRect(lock.expectLeft, lock.expectTop, lock.expectWidth, lock.expectHeight));
    // Back to the first size, everything is where it started.
    window->SetSize(300, 200);
    EXPECT_EQ(control->Widget()->geometry(), QRect(20, 30, 100, 40));
  }
}

TEST_F(WindowTest, TheUserResizingTheWindowMovesTheLockedControls) {
  auto window = std::make_shared<Window>();
  window->SetSize(300, 200);
  auto button = std::make_shared<PushButton>();
  button->SetBounds(200, 170, 80, 20);
  button->SetLocks(false, false, true, true);
  window->AddControl("button", button);
  window->Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->WindowWidget()));
  // Resizes the Qt widget itself, as a user's drag would, relative to its present size. The button
  // starts 20 from the right edge and 10 from the bottom, so at 400 by 250 it lands at 400 - 20 -
  // 80 = 300 and 250 - 10 - 20 = 220.
  window->WindowWidget()->resize(window->WindowWidget()->width() + 100, window->WindowWidget()->height() + 50);
  QApplication::processEvents();
  EXPECT_EQ(window->Width(), 400);
  EXPECT_EQ(window->Height(), 250);
  EXPECT_EQ(button->Widget()->geometry(), QRect(300, 220, 80, 20));
}

TEST_F(WindowTest, SizeStaysWithinTheMinimumAndMaximum) {
  auto window = std::make_shared<Window>();
  window->MinWidth(64);
  window->MinHeight(64);
  window->MaxWidth(32000);
  window->MaxHeight(32000);
  // The limits already hold before the window is open: 10 by 5 becomes 64 by 64, and 40000 becomes
  // 32000.
  window->SetSize(10, 5);
  EXPECT_EQ(window->Width(), 64);
  EXPECT_EQ(window->Height(), 64);
  window->SetSize(40000, 40000);
  EXPECT_EQ(window->Width(), 32000);
  EXPECT_EQ(window->Height(), 32000);
  window->SetSize(300, 200);
  window->Open();
  // The user cannot make it smaller either.
  window->WindowWidget()->resize(10, 10);
  QApplication::processEvents();
  // Only a lower bound is checked, as the window system may settle on a larger size than the
  // minimum.
  EXPECT_GE(window->ContentWidget()->width(), 64);
  EXPECT_GE(window->ContentWidget()->height(), 64);
  EXPECT_EQ(window->ContentWidget()->maximumSize(), QSize(32000, 32000));
}

TEST_F(WindowTest, AResizeableWindowHasASizeGripInItsBottomRightCorner) {
  for (bool resizeable : {true, false}) {
    auto window = std::make_shared<Window>();
    window->SetSize(300, 200);
    window->Resizeable = resizeable;
    window->Open();
    auto* grip = window->ContentWidget()->findChild<QSizeGrip*>();
    ASSERT_EQ(grip != nullptr, resizeable);
    if (!grip) continue;
    window->SetSize(350, 260);
    // QRect counts its last pixel as inside, so the corner of a 350 by 260 area is 349, 259.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(349, 259));
    window->Close();
  }
}

TEST_F(WindowTest, MainScreenPlacementCentresTheWindow) {
  auto window = std::make_shared<Window>();
  window->SetSize(300, 200);
  window->Placement = Window::PlacementType::MainScreen;
  window->Open();
  QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  QPoint windowCentre = window->WindowWidget()->geometry().center();
  // Centres are whole pixels, so rounding may put them slightly apart.
  EXPECT_LE(std::abs(windowCentre.x() - screenCentre.x()), 2);
  EXPECT_LE(std::abs(windowCentre.y() - screenCentre.y()), 2);
}

class OpenRecorder : public Label {
 public:
  OpenRecorder() {
    // The name is read when the event is raised, not here: the control gets it from AddControl,
    // after construction.
    Open = [](Label& label) { gEvents.push_back(label.Name() + " Open"); };
  }
};

TEST_F(WindowTest, OpenRaisesTheControlsOpenEventsInOrderThenTheWindowsOwn) {
  auto window = std::make_shared<EventWindow>();
  window->AddControl("first", std::make_shared<OpenRecorder>());
  window->AddControl("second", std::make_shared<OpenRecorder>());
  window->Open();
  window->Open();  // already open: nothing is raised again
  EXPECT_EQ(gEvents, (std::vector<std::string>{"first Open", "second Open", "window Open"}));
  EXPECT_TRUE(window->WindowWidget()->isVisible());
  EXPECT_EQ(&window->ControlNamed<Label>("second"), window->FindControl("second"));
  // A control of another type and an unknown name both throw, so a caller never gets a null
  // reference to test for.
  EXPECT_THROW(window->ControlNamed<PushButton>("second"), NilObjectException);
  EXPECT_THROW(window->ControlNamed<Label>("third"), NilObjectException);
}

// Opens a second window from its Open handler, as the update check does.
class OpeningWindow : public Window {
 public:
  // Starts as true so that the test also fails if Event_Open never runs.
  bool visibleDuringOpen = true;
  std::shared_ptr<Window> opened;

 protected:
  void Event_Open() override {
    visibleDuringOpen = WindowWidget()->isVisible();
    opened = std::make_shared<Window>();
    opened->Open();
  }
};

TEST_F(WindowTest, AWindowShowsAfterItsOpenAndLeavesWhatOpenOpenedInFront) {
  auto window = std::make_shared<OpeningWindow>();
  window->Open();
  EXPECT_FALSE(window->visibleDuringOpen) << "no half set-up window on screen";
  EXPECT_TRUE(window->WindowWidget()->isVisible());
  ASSERT_TRUE(window->opened && window->opened->WindowWidget()->isVisible());
  // The outer window is shown after its Event_Open has returned, that is, later than the inner
  // one, and must still not take the front. Activation arrives through the event loop, so it has
  // to be waited for.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->opened->WindowWidget()));
  EXPECT_EQ(QApplication::activeWindow(), window->opened->WindowWidget());
}

TEST_F(WindowTest, ImplicitInstanceIsTheOpenWindowUntilItCloses) {
  auto first = ImplicitInstance<EventWindow>();
  // The second call finds the open window: it creates nothing and raises no second Open.
  auto again = ImplicitInstance<EventWindow>();
  EXPECT_EQ(first, again);
  EXPECT_EQ(WindowCount(), 1u);
  EXPECT_EQ(WindowAt(0), first);
  EXPECT_THROW(WindowAt(1), OutOfBoundsException);

  std::weak_ptr<Window> watch = first;
  first->Close();
  first->Close();  // closing twice raises Close once
  EXPECT_EQ(gEvents, (std::vector<std::string>{"window Open", "window Close"}));
  EXPECT_FALSE(first->WindowWidget()->isVisible());
  EXPECT_EQ(WindowCount(), 0u);
  // A closed window is not handed out again, even though first and again still keep it alive.
  auto second = ImplicitInstance<EventWindow>();
  EXPECT_NE(second, first);

  // Both pointers own the same window, so both must go before the test stops keeping it alive.
  // What then still holds it lets go when events are processed.
  first.reset();
  again.reset();
  EXPECT_FALSE(watch.expired()) << "released only once the current event is over";
  QApplication::processEvents();
  EXPECT_TRUE(watch.expired());
}

TEST_F(WindowTest, TheTitleBarCloseButtonClosesTheWindow) {
  auto window = ImplicitInstance<EventWindow>();
  // Goes through Qt's own close, not Window::Close, and must raise the same single Close event.
  window->WindowWidget()->close();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"window Open", "window Close"}));
  EXPECT_FALSE(window->IsOpen());
}

class ThrowingWindow : public Window {
 protected:
  void Event_Open() override { throw IOException("The disk is gone."); }
};

// A window closed while one of its handlers runs (a close request that a long
// action's yield delivers) stays alive until that handler has returned.
TEST_F(WindowTest, AWindowClosedDuringItsOwnHandlersYieldLivesUntilTheHandlerReturns) {
  auto window = std::make_shared<Window>();
  std::weak_ptr<Window> watch = window;
  PushButton& button = window->NewControl<PushButton>("button");
  bool aliveThroughout = true;
  // The handler reaches the window through watch because window has already been reset when the
  // button is pushed.
  button.Action = [&](PushButton&) {
    // Posted, not sent: the event waits in the queue until a yield inside the handler delivers it.
    // Qt takes ownership of the event object.
    QCoreApplication::postEvent(watch.lock()->WindowWidget(), new QCloseEvent);
    // Further passes after the close give a release that comes too early the chance to happen
    // while the handler is still running.
    for (int pass = 0; pass < 3; ++pass) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the yield's throttle
      YieldToEventLoop();
      aliveThroughout = aliveThroughout && !watch.expired();
    }
  };
  window->Open();
  // From here on the test no longer owns the window; being open is what keeps it, and with it the
  // button reference, alive.
  window.reset();
  button.Push();
  EXPECT_TRUE(aliveThroughout);
  // The release may take more than one round of events; the bound of five keeps a window that is
  // never released from looping forever.
  for (int pass = 0; pass < 5 && !watch.expired(); ++pass) QApplication::processEvents();
  EXPECT_TRUE(watch.expired()) << "released once the handler has returned";
  EXPECT_EQ(WindowCount(), 0u);
}

TEST_F(WindowTest, AnExceptionEscapingAHandlerIsReportedAndTheWindowStaysUsable) {
  // The exception must not reach this call: it is turned into a message with the class name, a
  // blank line and the exception's text, and the window still opens.
  auto window = ImplicitInstance<ThrowingWindow>();
  EXPECT_EQ(TestDialogs().messages,
            (std::vector<std::string>{"An exception of class IOException was not handled.\n\nThe disk is gone."}));
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(window->WindowWidget()->isVisible());
}

}  // namespace

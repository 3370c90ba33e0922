// While busy work runs, input given to the application is dropped, never run
// later; everything else goes on, and a close or quit request waits for the
// end.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "framework/core/BusyScope.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"

namespace {

// Records the types of the events it receives.
class Receiver : public QObject {
 public:
  std::vector<QEvent::Type> received;
  std::vector<bool> spontaneous;

 protected:
  bool event(QEvent* event) override {
    received.push_back(event->type());
    spontaneous.push_back(event->spontaneous());
    return true;
  }
};

bool WaitCursorShows() {
  QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

// Yields as the busy loops do, for a while and at least once past the
// yield's throttle (shown by an event of its own arriving).
void WorkFor(int milliseconds) {
  Receiver canary;
  QCoreApplication::postEvent(&canary, new QEvent(QEvent::User));
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds || canary.received.empty()) YieldToEventLoop();
}

// The input a user gives: a click, a key, a wheel turn.
void PostInput(QObject& receiver) {
  const QPointF at(5, 5);
  QCoreApplication::postEvent(
      &receiver, new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      &receiver, new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
  QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
  QCoreApplication::postEvent(
      &receiver, new QWheelEvent(at, at, {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

// What the dialog service sees when a dialog is shown.
class CursorAtDialog : public DialogService {
 public:
  std::vector<bool> waitCursor, discarding;
  FolderItemPtr GetOpenFolderItem(const std::string&) override { return Seen(); }
  FolderItemPtr GetSaveFolderItem(const std::string&, const std::string&) override { return Seen(); }
  void ShowMessageBox(const std::string&) override { Seen(); }
  MessageDialogButton ShowMessageDialog(const MessageDialogContent&) override { return MessageDialogButton::Cancel; }
  void ShowURL(const std::string&) override {}

 private:
  FolderItemPtr Seen() {
    waitCursor.push_back(WaitCursorShows());
    discarding.push_back(BusyScope::DiscardsInput());
    return nullptr;
  }
};

}  // namespace

TEST(BusyScope, ShowsTheWaitCursorExceptWhileADialogIsOpen) {
  EXPECT_FALSE(WaitCursorShows());
  auto* dialogs = new CursorAtDialog;
  auto previous = SetDialogService(std::unique_ptr<DialogService>(dialogs));
  {
    BusyScope busy;
    EXPECT_TRUE(WaitCursorShows());
    EXPECT_TRUE(BusyScope::DiscardsInput());
    {
      BusyScope nested;
      MsgBox("Stopped.");
      GetSaveFolderItem("*.sql", "x.sql");
    }
    EXPECT_TRUE(WaitCursorShows()) << "the outer scope still runs";
    GetOpenFolderItem("");
    EXPECT_TRUE(WaitCursorShows());
  }
  EXPECT_FALSE(WaitCursorShows());
  EXPECT_FALSE(BusyScope::DiscardsInput());
  EXPECT_EQ(dialogs->waitCursor, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(dialogs->discarding, (std::vector<bool>{false, false, false}));
  SetDialogService(std::move(previous));
}

TEST(BusyScope, InputGivenMeanwhileIsDiscardedWhileEverythingElseGoesOn) {
  Receiver receiver;
  bool timerFired = false;
  {
    BusyScope busy;
    PostInput(receiver);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTimer::singleShot(0, [&] { timerFired = true; });
    WorkFor(100);
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(receiver.received, std::vector<QEvent::Type>{QEvent::User});
    // Given just before the work ends, with no yield after it.
    PostInput(receiver);
    QResizeEvent resize({20, 20}, {10, 10});
    QSpontaneKeyEvent::setSpontaneous(&resize);
    QCoreApplication::instance()->notify(&receiver, &resize);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.received, (std::vector<QEvent::Type>{QEvent::User, QEvent::Resize}));
  // Not busy any more: input is delivered again.
  PostInput(receiver);
  QCoreApplication::processEvents();
  EXPECT_EQ(receiver.received.size(), 7u);
}

TEST(BusyScope, ACloseOrQuitRequestIsCarriedOutWhenTheWorkHasEnded) {
  Receiver window, application;
  {
    BusyScope busy;
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(&window, &close);
    QEvent quit(QEvent::Quit);
    QSpontaneKeyEvent::setSpontaneous(&quit);
    QCoreApplication::instance()->notify(&application, &quit);
    // The program's own close is no request from outside: it goes through.
    QCloseEvent own;
    QCoreApplication::instance()->notify(&window, &own);
    WorkFor(50);
    EXPECT_EQ(window.received, std::vector<QEvent::Type>{QEvent::Close});
    EXPECT_TRUE(application.received.empty());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(window.received, (std::vector<QEvent::Type>{QEvent::Close, QEvent::Close}));
  EXPECT_EQ(application.received, std::vector<QEvent::Type>{QEvent::Quit});
}

// The Quit item's shortcut is a request to quit, not input to drop; any other
// shortcut is input.
TEST(BusyScope, TheQuitShortcutIsCarriedOutWhenTheWorkHasEndedAndOtherShortcutsAreDropped) {
  QAction quit, save;
  quit.setMenuRole(QAction::QuitRole);
  quit.setShortcut(QKeySequence("Ctrl+Q"));
  save.setShortcut(QKeySequence("Ctrl+S"));
  int quits = 0, saves = 0;
  QObject::connect(&quit, &QAction::triggered, [&] { ++quits; });
  QObject::connect(&save, &QAction::triggered, [&] { ++saves; });
  {
    BusyScope busy;
    QCoreApplication::postEvent(&quit, new QShortcutEvent(QKeySequence("Ctrl+Q"), 0));
    QCoreApplication::postEvent(&save, new QShortcutEvent(QKeySequence("Ctrl+S"), 0));
    WorkFor(50);
    EXPECT_EQ(quits, 0) << "not while the work runs";
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(saves, 0);
}

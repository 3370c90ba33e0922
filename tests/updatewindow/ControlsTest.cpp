/*
 * Checks the framework's controls through their own methods and, where the display matters,
 * through the Qt widget behind them. The fixture owns a window for each test, and Add creates a
 * control, gives it bounds and attaches it under a name before the test uses it. The timer tests
 * need no control; they let real time pass in WaitUntil and look at what the timer's Action
 * recorded.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <QTest>
#include <chrono>

#include "framework/ui/HTMLViewer.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/Timer.h"
#include "framework/ui/Window.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"

namespace {
class Controls : public testing::Test {
 protected:
  std::shared_ptr<Window> window = std::make_shared<Window>();
  void TearDown() override { CloseAllWindows(); }
  template <class T>
  std::shared_ptr<T> Add(const std::string& name) {
    auto control = std::make_shared<T>();
    control->SetBounds(10, 10, 200, 100);
    window->AddControl(name, control);
    return control;
  }
};
}  // namespace

TEST_F(Controls, PopupMenuRowsTagsAndChanges) {
  auto menu = Add<PopupMenu>("menu");
  std::vector<int> changes;
  menu->Change = [&](PopupMenu& m) { changes.push_back(m.ListIndex()); };
  menu->AddRow("a", 1);
  menu->AddRow("b", std::string("two"));
  menu->AddRow("c");
  EXPECT_EQ(menu->ListIndex(), -1);  // adding selects nothing
  EXPECT_TRUE(changes.empty());
  menu->ListIndex(1);
  EXPECT_EQ(menu->Text(), "b");
  EXPECT_EQ(std::any_cast<std::string>(menu->RowTag(1)), "two");
  // Selecting the row that is already selected raises no second Change, so the list still holds
  // one entry.
  menu->ListIndex(1);
  EXPECT_EQ(changes, std::vector<int>{1});
  menu->RemoveRow(1);  // the selected one
  EXPECT_EQ(menu->ListIndex(), -1);
  EXPECT_EQ(menu->ListCount(), 2);
  EXPECT_EQ(menu->List(1), "c");
  EXPECT_EQ(changes, (std::vector<int>{1, -1}));
  // The rows are now a and c, with c selected at 1; removing a moves c to 0.
  menu->ListIndex(1);
  menu->RemoveRow(0);  // before the selected one: the selection follows its row
  EXPECT_EQ(menu->ListIndex(), 0);
  EXPECT_EQ(menu->Text(), "c");
  EXPECT_THROW(menu->RowTag(5), OutOfBoundsException);
  // The user's choice raises Change too.
  window->Open();
  menu->AddRow("d");
  auto* box = qobject_cast<QComboBox*>(menu->Widget());
  // Set on the Qt widget itself, as a user's choice would be, and not through ListIndex.
  box->setCurrentIndex(1);
  EXPECT_EQ(changes.back(), 1);
}

TEST_F(Controls, ProgressBarScalesAndBecomesIndeterminate) {
  auto bar = Add<ProgressBar>("bar");
  auto* widget = qobject_cast<QProgressBar*>(bar->Widget());
  EXPECT_EQ(widget->maximum(), 0);  // indeterminate at 0
  bar->Maximum(1000);
  bar->Value(250);
  EXPECT_EQ(widget->maximum(), 1000);
  EXPECT_EQ(widget->value(), 250);
  // QProgressBar ignores a value beyond its range and would stay at 250, so the control has to
  // limit 5000 to the maximum itself.
  bar->Value(5000);
  EXPECT_EQ(widget->value(), 1000);
  // A negative maximum counts as 0; Qt shows a busy bar when minimum and maximum are both 0.
  bar->Maximum(-1);
  EXPECT_EQ(widget->maximum(), 0);
}

TEST_F(Controls, TimerFiresOnceAndResetPostpones) {
  Timer timer;
  timer.Period(400);
  int fired = 0;
  timer.Action = [&](Timer& t) {
    EXPECT_EQ(t.Mode(), Timer::ModeOff);  // a single shot is spent
    ++fired;
  };
  timer.Mode(Timer::ModeSingle);
  WaitUntil([] { return false; }, 150);
  timer.Reset();
  WaitUntil([] { return false; }, 150);
  EXPECT_EQ(fired, 0);  // the reset started the 400 ms again
  ASSERT_TRUE(WaitUntil([&] { return fired > 0; }, 2000));
  // Longer than one period, so a timer that repeated would fire again here and bring the count to
  // 2.
  WaitUntil([] { return false; }, 500);
  EXPECT_EQ(fired, 1);
  timer.Mode(Timer::ModeOff);
}

TEST_F(Controls, TimerNeverFiresEarly) {
  // A coarse timer fires within 5 % of its period, often before it; a time-out
  // must not. Several shots, since an early one comes only now and then.
  Timer timer;
  timer.Period(200);
  std::chrono::steady_clock::time_point started, fired;
  timer.Action = [&](Timer&) { fired = std::chrono::steady_clock::now(); };
  for (int shot = 0; shot < 8; ++shot) {
    // The zero time point means "not fired yet"; without this reset the previous shot would
    // satisfy the wait at once. The start is read before the timer is set, so the measured span
    // covers the whole period.
    fired = {};
    started = std::chrono::steady_clock::now();
    timer.Mode(Timer::ModeSingle);
    ASSERT_TRUE(WaitUntil([&] { return fired != std::chrono::steady_clock::time_point{}; }, 5000));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(fired - started).count(), 200) << "shot " << shot;
  }
}

TEST_F(Controls, HTMLViewerAsksBeforeEveryLoad) {
  TempDir dir;
  auto viewer = Add<HTMLViewer>("viewer");
  auto other = Add<HTMLViewer>("other");
  std::vector<std::string> asked, otherAsked;
  bool cancel = false;
  viewer->CancelLoad = [&](HTMLViewer&, const std::string& url) {
    asked.push_back(url);
    return cancel;
  };
  other->CancelLoad = [&](HTMLViewer&, const std::string& url) {
    // Refuses the load, so the test sees the request without the address being fetched.
    otherAsked.push_back(url);
    return true;
  };
  auto page = dir.Child("page.html");
  viewer->LoadPage(R"(<p>Hi</p><a href="next.html">n</a> <A HREF='http://x/y' TARGET="_blank">w</A>)", page);
  EXPECT_EQ(viewer->PlainText(), "Hi\nn w");
  EXPECT_EQ(ReadFile(page).substr(0, 9), "<p>Hi</p>");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "file://" + page->NativePath());

  cancel = true;
  viewer->ClickLink("next.html");
  // The handler gets the link as the page wrote it, not resolved against the page's address. As it
  // refuses, the old text stays.
  EXPECT_EQ(asked.back(), "next.html");
  EXPECT_EQ(viewer->PlainText(), "Hi\nn w");
  // A new-window link without a NewWindow handler goes nowhere; with one, the
  // other viewer is asked.
  viewer->ClickLink("http://x/y");
  EXPECT_TRUE(otherAsked.empty());
  viewer->NewWindow = [&](HTMLViewer&) { return other.get(); };
  viewer->ClickLink("http://x/y");
  EXPECT_EQ(otherAsked, std::vector<std::string>{"http://x/y"});
  // Just the page and next.html: for a new-window link, viewer's own handler is not asked.
  EXPECT_EQ(asked.size(), 2u);
}

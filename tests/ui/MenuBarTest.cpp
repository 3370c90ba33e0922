/*
 * Builds a small menu bar, attaches it to a window and checks the Qt menus and actions that come
 * of it: captions, shortcuts, enabled states and what a triggered action does. SetUp gives each
 * test a new 300 by 200 window, and the helpers find the Qt objects by the names the menu items
 * were created with.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "framework/ui/MenuItem.h"
#include "framework/ui/Window.h"

namespace {

std::shared_ptr<MenuBar> SmallBar() {
  auto bar = std::make_shared<MenuBar>("Bar");
  auto file = std::make_shared<MenuItem>("FileMenu", "&File");
  file->Append(std::make_shared<QuitMenuItem>("FileQuit", "&Quit", "Cmd+Q"));
  bar->Append(file);
  auto edit = std::make_shared<MenuItem>("EditMenu", "&Edit");
  edit->Append(std::make_shared<MenuItem>("EditCopy", "&Copy", "Cmd+C"));
  // The caption "-" makes a separator, which still takes a place in the action list: Edit has
  // three actions, the separator at index 1.
  edit->Append(std::make_shared<MenuItem>("EditSeparator1", "-"));
  edit->Append(std::make_shared<MenuItem>("EditSelectAll", "Select &All", "Cmd+A"));
  bar->Append(edit);
  return bar;
}

class MenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>();
    window->SetSize(300, 200);
    window->MenuBar(SmallBar());
  }
  void TearDown() override { CloseAllWindows(); }

  // Null when no menu has that name, so a test should check the result before using it.
  QMenu* Menu(const char* name) { return window->WindowWidget()->menuBar()->findChild<QMenu*>(name); }
  QAction* Action(QMenu* menu, const char* name) { return menu->findChild<QAction*>(name); }

  std::shared_ptr<Window> window;
};

TEST_F(MenuBarTest, TheWindowShowsTheItemsWithCaptionsAndShortcuts) {
  QMenu* file = Menu("FileMenu");
  QMenu* edit = Menu("EditMenu");
  ASSERT_TRUE(file && edit);
  EXPECT_EQ(file->title(), "&File");
  QList<QAction*> actions = edit->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "&Copy");
  // The item says "Cmd+C"; Qt writes that key as Ctrl and maps it to Command on macOS.
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(Action(file, "FileQuit")->shortcut(), QKeySequence("Ctrl+Q"));
  EXPECT_EQ(window->Height(), 200) << "the menu bar comes on top of the content";

  EXPECT_EQ(&window->MenuItemNamed("EditSelectAll"), window->MenuBar()->FindItem("EditSelectAll"));
  EXPECT_NO_THROW(window->MenuItemNamed<QuitMenuItem>("FileQuit"));
  // An item of another type and an unknown name end in the same exception.
  EXPECT_THROW(window->MenuItemNamed<QuitMenuItem>("EditCopy"), NilObjectException);
  EXPECT_THROW(window->MenuItemNamed("EditPaste"), NilObjectException);
}

TEST_F(MenuBarTest, TheQuitItemEndsTheEventLoop) {
  QAction* quit = Action(Menu("FileMenu"), "FileQuit");
  // A zero timer fires only once exec is running, so there is a loop to end. The second timer
  // turns a dead Quit item into exit code 99 instead of a hang.
  QTimer::singleShot(0, quit, &QAction::trigger);
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(MenuBarTest, EditItemsActOnTheFocusedTextField) {
  auto* field = new QLineEdit(window->ContentWidget());
  field->setText("users");
  window->Open();
  // Keyboard focus needs an active window, and the Edit items act on the focused field.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->WindowWidget()));
  field->setFocus();
  field->deselect();
  QMenu* edit = Menu("EditMenu");
  QAction* copy = Action(edit, "EditCopy");
  QAction* selectAll = Action(edit, "EditSelectAll");

  // Emitted by hand, so that the items update their enabled state without a menu popping up.
  emit edit->aboutToShow();
  EXPECT_FALSE(copy->isEnabled()) << "nothing is selected";
  EXPECT_TRUE(selectAll->isEnabled());
  selectAll->trigger();
  EXPECT_EQ(field->selectedText(), "users");
  emit edit->aboutToShow();
  EXPECT_TRUE(copy->isEnabled());
  // A disabled QAction ignores its shortcut too, so Copy has to stay enabled once the menu has
  // closed.
  emit edit->aboutToHide();
  EXPECT_TRUE(copy->isEnabled());
}

}  // namespace

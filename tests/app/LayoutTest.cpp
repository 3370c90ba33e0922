/*
 * Checks the main window's layout, control settings, splitter and menus against fixed expected
 * values. The table of frames drives the first two tests: one compares each control's bounds and
 * locks, enlarges the window and derives the new bounds from the locks, the other uses the row
 * order as the expected creation order. A control that moves, changes its locks or changes its
 * place in the tab order therefore needs its row changed too.
 */
#include "tests/app/MainWindowTestSupport.h"

namespace {

// The bounds are those before the window grows; the bounds afterwards are computed from the locks
// and not stored.
struct Frame {
  const char* name;
  int left, top, width, height;
  bool lockLeft, lockTop, lockRight, lockBottom;
};

// Before and after the window grows by 100 by 50.
const Frame kControls[] = {
    {"loadDB", 20, 20, 141, 20, true, true, false, false},
    {"lbTables", 20, 52, 225, 342, true, true, false, true},
    {"lbCols", 261, 52, 318, 342, true, true, true, true},
    {"dbName", 198, 20, 380, 20, true, true, true, false},
    {"btnGenerate", 411, 406, 167, 20, false, false, true, true},
    {"Splitter1", 246, 52, 14, 342, true, true, false, true},
    {"btnDump", 279, 406, 120, 20, false, false, true, true},
    {"iBar", 0, 432, 584, 18, true, false, true, true},
    {"btnJSON", 165, 406, 93, 20, false, false, true, true},
    {"btnExcel", 60, 406, 93, 20, false, false, true, true},
};

TEST_F(MainWindowTest, ControlsSitWhereTheirSettingsPutThemAndFollowTheirLocks) {
  EXPECT_EQ(window->Width(), 598);
  EXPECT_EQ(window->Height(), 450);
  for (const Frame& frame : kControls) {
    Control& control = *window->FindControl(frame.name);
    EXPECT_EQ(control.Left(), frame.left) << frame.name;
    EXPECT_EQ(control.Top(), frame.top) << frame.name;
    EXPECT_EQ(control.Width(), frame.width) << frame.name;
    EXPECT_EQ(control.Height(), frame.height) << frame.name;
    EXPECT_EQ(std::vector<bool>({control.LockLeft(), control.LockTop(), control.LockRight(), control.LockBottom()}),
              std::vector<bool>({frame.lockLeft, frame.lockTop, frame.lockRight, frame.lockBottom}))
        << frame.name;
  }
  // The outer widget is resized by a difference, so what the menu bar takes up does not matter:
  // the content grows from 598 to 698 wide all the same.
  window->WindowWidget()->resize(window->WindowWidget()->width() + 100, window->WindowWidget()->height() + 50);
  // Lets pending resize and layout events run before the geometry is read.
  QApplication::processEvents();
  ASSERT_EQ(window->Width(), 698);
  for (const Frame& frame : kControls) {
    Control& control = *window->FindControl(frame.name);
    int left = frame.left, top = frame.top, width = frame.width, height = frame.height;
    // A control locked on both sides stretches, one locked on the right alone moves: lbCols goes
    // from 318 to 418 wide, btnGenerate from left 411 to 511. Without a right lock neither value
    // changes.
    if (frame.lockRight) (frame.lockLeft ? width : left) += 100;
    // The same rule downwards: lbTables, locked at top and bottom, grows from 342 to 392, while
    // btnDump moves from top 406 to 456.
    if (frame.lockBottom) (frame.lockTop ? height : top) += 50;
    // Compares the Qt widget's own geometry, so a control that only updated its stored bounds
    // would fail.
    EXPECT_EQ(control.Widget()->geometry(), QRect(left, top, width, height)) << frame.name;
  }
}

TEST_F(MainWindowTest, TheControlsAreCreatedInTabOrderWithTheirSettings) {
  std::vector<std::string> order;
  // Qt lists direct children in the order they were added, which is also the default tab order.
  // Children that match no row are skipped, and a missing or misplaced control makes the two lists
  // differ.
  for (QWidget* child : window->ContentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    for (const Frame& frame : kControls)
      if (window->FindControl(frame.name)->Widget() == child) order.push_back(frame.name);
  std::vector<std::string> expected;
  for (const Frame& frame : kControls) expected.push_back(frame.name);
  EXPECT_EQ(order, expected);

  EXPECT_EQ(window->loadDB().Caption(), "Load Database File");
  EXPECT_EQ(window->btnGenerate().Caption(), "Generate Source Code");
  EXPECT_EQ(window->btnDump().Caption(), "Dump Database");
  EXPECT_EQ(window->btnJSON().Caption(), "JSON Dump");
  EXPECT_EQ(window->btnExcel().Caption(), "Excel Dump");
  Label& name = window->dbName();
  EXPECT_EQ(name.TextAlign(), Label::AlignRight);
  EXPECT_EQ(name.TextColor(), RGB(0, 0, 255));
  EXPECT_TRUE(name.Bold());
  EXPECT_EQ(window->lbCols().ColumnCount(), 3);
  EXPECT_EQ(window->lbCols().ColumnWidths(), "60%,30%,*");
  EXPECT_EQ(window->iBar().NumberPanels(), 2);
  EXPECT_EQ(window->iBar().Orientation(), "l,r");
  EXPECT_EQ(window->iBar().BackgroundColor, RGB(230, 230, 230));
  EXPECT_FALSE(window->iBar().AcceptFocus());
  EXPECT_EQ(window->MinWidth(), 64);
  EXPECT_EQ(window->MaxHeight(), 32000);
  QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // Only the horizontal centre is compared, and it may be up to 2 pixels off.
  EXPECT_LE(std::abs(window->WindowWidget()->geometry().center().x() - screenCentre.x()), 2);
}

TEST_F(MainWindowTest, TheSplitterSharesTheWidthBetweenTheTwoLists) {
  WindowSplitter& splitter = window->Splitter1();
  // The bar's left edge goes to 400. lbTables keeps its left at 20 and ends 1 before the bar, so
  // it is 379 wide; lbCols starts 1 after the bar, which is 14 wide, at 415.
  splitter.MoveBar(400);
  EXPECT_EQ(window->lbTables().Width(), 400 - 1 - 20);
  EXPECT_EQ(window->lbCols().Left(), 415);
  // The right edge stays at 261 + 318 = 579, so lbCols gives up exactly the width that lbTables
  // gains.
  EXPECT_EQ(window->lbCols().Left() + window->lbCols().Width(), 579);
  // Taken literally this would leave lbTables a negative width; the bar stops where the list is
  // still 35 wide.
  splitter.MoveBar(0);
  EXPECT_EQ(window->lbTables().Width(), 35);
  // Past the window's right edge, the same minimum of 35 holds for the other list.
  splitter.MoveBar(1000);
  EXPECT_EQ(window->lbCols().Width(), 35);
}

TEST_F(MainWindowTest, TheMenuBarHasFileAndEditWithTheirCaptionsAndShortcuts) {
  QMenuBar* bar = window->WindowWidget()->menuBar();
  QList<QAction*> menus = bar->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "&File");
  EXPECT_EQ(menus[1]->text(), "&Edit");
  std::vector<std::pair<std::string, std::string>> items;
  // Separators are recorded as "-", so the comparison below fixes their places among the items as
  // well.
  for (QAction* action : menus[1]->menu()->actions())
    items.push_back(
        {action->isSeparator() ? "-" : action->text().toStdString(), action->shortcut().toString().toStdString()});
  EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"&Undo", "Ctrl+Z"},
                                                                     {"-", ""},
                                                                     {"Cu&t", "Ctrl+X"},
                                                                     {"&Copy", "Ctrl+C"},
                                                                     {"&Paste", "Ctrl+V"},
                                                                     {"&Delete", ""},
                                                                     {"-", ""},
                                                                     {"Select &All", "Ctrl+A"}}));
  EXPECT_EQ(window->FileQuit().Text, "&Quit");
  EXPECT_EQ(window->EditSeparator2().Text, "-");
  // Six commands and two separators.
  EXPECT_EQ(window->EditMenu().Items().size(), 8u);
  // The window and the application must both refer to the one shared menu bar object.
  EXPECT_EQ(window->MenuBar(), MainMenuBar::Instance());
  EXPECT_EQ(app->MenuBar, MainMenuBar::Instance());
}

}  // namespace

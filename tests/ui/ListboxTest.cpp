/*
 * Checks the list control's cells, headings, column widths, clicks and text painting. The fixture
 * puts a list 318 wide into a new window; tests fill it through the control and compare what the
 * control answers with the QTreeWidget beneath it. Those that depend on layout, mouse or pixels
 * open the window first and take cell positions from the tree.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>

#include "framework/ui/Graphics.h"
#include "framework/ui/Listbox.h"
#include "framework/ui/Window.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

class ListboxTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>();
    window->SetSize(400, 300);
    list = std::make_shared<Listbox>();
    list->SetBounds(10, 10, 318, 200);
    window->AddControl("list", list);
  }
  void TearDown() override { CloseAllWindows(); }

  QTreeWidget* Tree() { return static_cast<QTreeWidget*>(list->Widget()); }
  // The rectangle is in viewport coordinates, so clicks must be sent to the viewport and pixels
  // read from a grab of the viewport, not of the whole tree.
  QRect CellRect(int row, int column) { return Tree()->visualRect(Tree()->model()->index(row, column)); }

  std::shared_ptr<Window> window;
  std::shared_ptr<Listbox> list;
};

TEST_F(ListboxTest, RowsAndCells) {
  list->ColumnCount(3);
  // An empty list answers -1; after AddRow the last index is the new row, which is how the
  // remaining cells of a row are filled.
  EXPECT_EQ(list->LastIndex(), -1);
  list->AddRow("id");
  list->Cell(list->LastIndex(), 1, "INTEGER");
  list->AddRow(std::vector<std::string>{"name", "TEXT", " "});
  EXPECT_EQ(list->ListCount(), 2);
  EXPECT_EQ(list->LastIndex(), 1);
  EXPECT_EQ(list->Cell(0, 0), "id");
  EXPECT_EQ(list->Cell(0, 1), "INTEGER");
  // A cell that was not given a text reads as empty, while the single space given to the second
  // row must survive untrimmed.
  EXPECT_EQ(list->Cell(0, 2), "");
  EXPECT_EQ(list->Cell(1, 2), " ");
  EXPECT_THROW(list->Cell(2, 0), OutOfBoundsException);
  EXPECT_THROW(list->Cell(0, 3), OutOfBoundsException);
  EXPECT_THROW(list->Cell(-1, 0, "x"), OutOfBoundsException);
  list->DeleteAllRows();
  EXPECT_EQ(list->ListCount(), 0);
  EXPECT_EQ(list->LastIndex(), -1);
}

TEST_F(ListboxTest, CellsReadBackTheExactBytesTheyWereGiven) {
  list->ColumnCount(2);
  // The first and last texts are not valid UTF-8 and would be altered by a plain trip through
  // QString. The explicit length 10 keeps the part after the nul, which a C string would lose, and
  // the tab must not split the text into columns.
  const std::string texts[] = {std::string("bad\xffname"), std::string("nul\0inside", 10), "tab\there", "\xc3"};
  for (const std::string& text : texts) {
    list->AddRow(text);
    list->Cell(list->LastIndex(), 1, text);
    EXPECT_EQ(list->Cell(list->LastIndex(), 0), text);
    EXPECT_EQ(list->Cell(list->LastIndex(), 1), text);
  }
}

TEST_F(ListboxTest, InitialValueHoldsTheHeadingsSeparatedByTabs) {
  list->ColumnCount(3);
  list->HasHeading(true);
  list->InitialValue("Columns\tType\tPK");
  EXPECT_EQ(list->Heading(0), "Columns");
  EXPECT_EQ(list->Heading(1), "Type");
  EXPECT_EQ(list->Heading(2), "PK");
  // The text went to the headings alone; no row was made from it.
  EXPECT_EQ(list->ListCount(), 0);
  EXPECT_FALSE(Tree()->isHeaderHidden());
}

TEST_F(ListboxTest, ColumnWidthsSharePercentagesAndTheRest) {
  list->ColumnCount(3);
  list->ColumnWidths("60%,30%,*");
  window->Open();
  QApplication::processEvents();
  // The shares are taken from the viewport, which can be narrower than the list because of its
  // frame.
  int total = Tree()->viewport()->width();
  // Integer division rounds down and the "*" column takes what is left: a viewport of 316 would
  // give 189, 94 and 33.
  EXPECT_EQ(Tree()->columnWidth(0), total * 60 / 100);
  EXPECT_EQ(Tree()->columnWidth(1), total * 30 / 100);
  EXPECT_EQ(Tree()->columnWidth(0) + Tree()->columnWidth(1) + Tree()->columnWidth(2), total);
  EXPECT_EQ(Tree()->header()->sectionResizeMode(0), QHeaderView::Fixed) << "the user cannot resize columns";

  // Widening the list keeps the shares.
  list->Width(418);
  QApplication::processEvents();
  total = Tree()->viewport()->width();
  EXPECT_EQ(Tree()->columnWidth(0), total * 60 / 100);
  EXPECT_EQ(Tree()->columnWidth(0) + Tree()->columnWidth(1) + Tree()->columnWidth(2), total);
}

TEST_F(ListboxTest, CellClickReportsTheCellAndItsAnswerDecidesTheSelection) {
  list->ColumnCount(2);
  for (const char* name : {"alpha", "beta", "gamma"}) list->AddRow(std::vector<std::string>{name, "x"});
  // The handler captures this by reference, so changing it between the clicks changes the
  // handler's next answer.
  bool answer = false;
  std::vector<std::pair<int, int>> clicks;
  list->CellClick = [&](Listbox& control, int row, int column, int x, int y) {
    EXPECT_EQ(&control, list.get());
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    clicks.push_back({row, column});
    return answer;
  };
  window->Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->WindowWidget()));
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, CellRect(1, 1).center());
  EXPECT_EQ(list->ListIndex(), 1) << "False lets the list select the row";
  answer = true;
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, CellRect(2, 0).center());
  // Row 2 was clicked, yet the selection stays on row 1 from the click before.
  EXPECT_EQ(list->ListIndex(), 1) << "True keeps the click from the list";
  // Below the last row nothing is clicked.
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, QPoint(20, Tree()->viewport()->height() - 3));
  // Two entries for three clicks: the click below the rows must not reach the handler.
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}}));
}

// Counts the pixels of a row's band that are pure red, and the darkest of them.
int RedPixels(const QImage& image, const QRect& band) {
  int red = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) {
      QColor pixel = image.pixelColor(x, y);
      // Limits instead of exact red, because smoothed glyph edges blend with the background.
      if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) ++red;
    }
  return red;
}

TEST_F(ListboxTest, CellTextPaintSetsTheColourAndWeightOfTheText) {
  list->ColumnCount(2);
  list->ColumnAlignment(1, Listbox::AlignCenter);
  list->AddRow(std::vector<std::string>{"MMMM", "MMMM"});
  list->AddRow(std::vector<std::string>{"MMMM", "MMMM"});
  std::vector<std::pair<int, int>> painted;
  list->CellTextPaint = [&](Listbox&, Graphics& g, int row, int column, int x, int y) {
    EXPECT_GT(y, 0);
    EXPECT_GE(x, 0);
    painted.push_back({row, column});
    // Only row 0 changes the graphics. Row 1 is expected without red, so the colour must not carry
    // over from one row to the next.
    if (row == 0) {
      g.ForeColor = RGB(255, 0, 0);
      g.Bold = true;
    }
    // The handler draws nothing itself; the red pixels expected below come from the list drawing
    // the text with the colour set here.
    return false;
  };
  window->Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->WindowWidget()));
  QImage image = Tree()->viewport()->grab().toImage();
  EXPECT_GT(RedPixels(image, CellRect(0, 0)), 10);
  EXPECT_GT(RedPixels(image, CellRect(0, 1)), 10);
  EXPECT_EQ(RedPixels(image, CellRect(1, 0)), 0);
  // Without this, the zero red pixels of row 1 could also mean that the handler was not called for
  // it.
  EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair{1, 1}), painted.end());

  // Centred: the text of column 1 does not start at the cell's left edge.
  QRect cell = CellRect(0, 1);
  // Scans column by column from the left, so the first hit is the text's left edge. If there is no
  // red at all it stays -1, the difference below is negative and the check fails.
  int firstRed = -1;
  for (int x = cell.left(); x <= cell.right() && firstRed < 0; ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60) {
        firstRed = x;
        break;
      }
  EXPECT_GT(firstRed - cell.left(), 10);
}

}  // namespace

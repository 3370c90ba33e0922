#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/Control.h"

class Graphics;
class QTreeWidget;

// A list of rows in one or more columns, with an optional heading row.
// Rows and columns are numbered from 0; a row or column outside the list
// raises OutOfBoundsException. The user selects one row at a time and cannot
// edit, sort, drag or resize columns.
class Listbox : public ControlOf<Listbox> {
 public:
  // Column alignment, in the platform's numbering.
  static constexpr int AlignDefault = 0;
  static constexpr int AlignLeft = 1;
  static constexpr int AlignCenter = 2;
  static constexpr int AlignRight = 3;

  Listbox();

  int ColumnCount() const;
  void ColumnCount(int value);
  // Widths by column, separated by ",": points ("80"), a share of the list's
  // width ("60%"), or a share of what is left ("*", "2*"). Columns without an
  // entry share what is left.
  const std::string& ColumnWidths() const { return mColumnWidths; }
  void ColumnWidths(const std::string& value);
  bool HasHeading() const;
  void HasHeading(bool value);
  std::string Heading(int column) const;
  void Heading(int column, const std::string& text);
  // Lines of cells separated by tabs; with a heading, the first line holds the
  // headings.
  void InitialValue(const std::string& text);
  int ColumnAlignment(int column) const;
  void ColumnAlignment(int column, int alignment);

  void AddRow(const std::string& text);
  void AddRow(const std::vector<std::string>& cells);
  void DeleteAllRows();
  int ListCount() const;
  int LastIndex() const { return mLastIndex; }  // the row added last, -1 when none
  int ListIndex() const;                        // the selected row, -1 when none
  std::string Cell(int row, int column) const;
  void Cell(int row, int column, const std::string& text);

  // A mouse press on a cell (x, y within the cell). Returning True keeps the
  // list from handling the click itself (no selection).
  std::function<bool(Listbox&, int row, int column, int x, int y)> CellClick;
  // Before a cell's text is drawn, with the graphics the text will be drawn
  // with (its colour and weight); x, y is where the text starts, y its
  // baseline. Returning True means the handler drew the text itself.
  std::function<bool(Listbox&, Graphics&, int row, int column, int x, int y)> CellTextPaint;

  // Raise the two events under the default handling (the list's own mouse and
  // drawing code calls these).
  bool RaiseCellClick(int row, int column, int x, int y);
  bool RaiseCellTextPaint(Graphics& g, int row, int column, int x, int y);

  // Lays the columns out along the list's width (done on every resize).
  void ApplyColumnWidths();

 private:
  QTreeWidget* Tree() const;
  void CheckCell(int row, int column) const;

  std::string mColumnWidths;
  std::vector<int> mAlignments;
  int mLastIndex = -1;
};

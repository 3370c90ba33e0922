#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/Control.h"

class QComboBox;

// A popup menu of text rows, each with a tag of any value. ListIndex is -1
// while nothing is selected; adding rows selects nothing. Change runs
// whenever ListIndex changes, by the user or by code.
class PopupMenu : public ControlOf<PopupMenu> {
 public:
  PopupMenu();

  void AddRow(const std::string& text, std::any tag = {});
  void RemoveRow(int row);  // removing the selected row leaves none selected
  void DeleteAllRows();
  int ListCount() const;
  std::string List(int row) const;
  const std::any& RowTag(int row) const;  // OutOfBoundsException for a bad row
  void RowTag(int row, std::any tag);
  int ListIndex() const;
  void ListIndex(int row);   // -1 selects nothing
  std::string Text() const;  // the selected row's text, "" when none

  std::function<void(PopupMenu&)> Change;

 private:
  QComboBox* Box() const;
  void CheckRow(int row) const;
  // Applies a change of the selection made by code, with Change raised once.
  template <class F>
  void Quietly(F&& change);

  std::vector<std::any> mTags;
};

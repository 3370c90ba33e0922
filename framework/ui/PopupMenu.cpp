/*
 * Wraps a combo box and keeps a tag for each row in mTags, where the index is the row number, so
 * rows and tags must be added and removed together. Change is raised from the box's signal when
 * the user or ListIndex picks a row, and from Quietly when rows are added or removed.
 */
#include "framework/ui/PopupMenu.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "framework/core/Exceptions.h"
#include "framework/core/UnhandledException.h"

PopupMenu::PopupMenu() : ControlOf<PopupMenu>(new QComboBox) {
  QObject::connect(Box(), &QComboBox::currentIndexChanged, [this](int) {
    RunEventHandler([this] {
      if (Change) Change(*this);
    });
  });
}

QComboBox* PopupMenu::Box() const { return static_cast<QComboBox*>(Widget()); }

void PopupMenu::CheckRow(int row) const {
  if (row < 0 || row >= ListCount())
    throw OutOfBoundsException("The popup menu has no row " + std::to_string(row) + ".");
}

template <class F>
void PopupMenu::Quietly(F&& change) {
  int before = ListIndex();
  {
    // The signal is blocked so that no handler runs while the box and mTags are out of step; the
    // inner scope ends the block before Change is raised.
    QSignalBlocker blocker(Box());
    change();
  }
  if (ListIndex() != before)
    RunEventHandler([this] {
      if (Change) Change(*this);
    });
}

void PopupMenu::AddRow(const std::string& text, std::any tag) {
  Quietly([&] {
    int selected = ListIndex();
    Box()->addItem(QString::fromStdString(text));
    mTags.push_back(std::move(tag));
    // The toolkit selects the first row of an empty box by itself.
    Box()->setCurrentIndex(selected);
  });
}

void PopupMenu::RemoveRow(int row) {
  CheckRow(row);
  Quietly([&] {
    int selected = ListIndex();
    Box()->removeItem(row);
    mTags.erase(mTags.begin() + row);
    // With row 3 selected, removing row 1 selects 2, removing row 3 selects nothing, and removing
    // row 5 leaves 3.
    Box()->setCurrentIndex(selected == row ? -1 : selected > row ? selected - 1 : selected);
  });
}

void PopupMenu::DeleteAllRows() {
  Quietly([&] {
    Box()->clear();
    mTags.clear();
  });
}

int PopupMenu::ListCount() const { return Box()->count(); }

std::string PopupMenu::List(int row) const {
  CheckRow(row);
  return Box()->itemText(row).toStdString();
}

const std::any& PopupMenu::RowTag(int row) const {
  CheckRow(row);
  return mTags[static_cast<size_t>(row)];
}

void PopupMenu::RowTag(int row, std::any tag) {
  CheckRow(row);
  mTags[static_cast<size_t>(row)] = std::move(tag);
}

int PopupMenu::ListIndex() const { return Box()->currentIndex(); }

void PopupMenu::ListIndex(int row) {
  // -1 skips the check because it clears the selection.
  if (row != -1) CheckRow(row);
  Box()->setCurrentIndex(row);  // raises Change when it differs
}

std::string PopupMenu::Text() const { return Box()->currentText().toStdString(); }

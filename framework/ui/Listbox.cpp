#include "framework/ui/Listbox.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/core/UnhandledException.h"
#include "framework/ui/PainterGraphics.h"

namespace {

// Each cell keeps the exact bytes it was given beside the text it shows: a
// table name that is not valid UTF-8 shows with a replacement character, and
// must still read back unchanged to find its table.
constexpr int kBytesRole = Qt::UserRole;

void SetCellText(QTreeWidgetItem& item, int column, const std::string& text) {
  item.setText(column, QString::fromStdString(text));
  item.setData(column, kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

Qt::Alignment HorizontalAlignment(int alignment) {
  switch (alignment) {
    case Listbox::AlignCenter:
      return Qt::AlignHCenter;
    case Listbox::AlignRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

class ListboxWidget : public QTreeWidget {
 public:
  // Set once the list is constructed; until then the widget raises nothing.
  void SetList(Listbox* list) { mList = list; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QModelIndex index = indexAt(event->position().toPoint());
    if (mList && index.isValid() && event->button() == Qt::LeftButton) {
      QRect cell = visualRect(index);
      QPoint at = event->position().toPoint();
      if (mList->RaiseCellClick(index.row(), index.column(), at.x() - cell.left(), at.y() - cell.top())) {
        event->accept();
        return;
      }
    }
    QTreeWidget::mousePressEvent(event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QTreeWidget::resizeEvent(event);
    if (mList) mList->ApplyColumnWidths();
  }

  // The vertical scroll bar comes and goes with the rows: the columns follow.
  void updateGeometries() override {
    QTreeWidget::updateGeometries();
    if (mList) mList->ApplyColumnWidths();
  }

 private:
  Listbox* mList = nullptr;
};

// Draws the cells: the column's alignment, and the CellTextPaint event
// before each cell's text.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(Listbox& list, QObject* parent) : QStyledItemDelegate(parent), mList(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    int column = index.column();
    int alignment = column < mList.ColumnCount() ? mList.ColumnAlignment(column) : Listbox::AlignDefault;
    cell.displayAlignment = HorizontalAlignment(alignment) | Qt::AlignVCenter;
    if (!mList.CellTextPaint) {
      QStyledItemDelegate::paint(painter, cell, index);
      return;
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Background, selection and focus first, without the text.
    QStyleOptionViewItem background = cell;
    background.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    bool selected = cell.state & QStyle::State_Selected;
    QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
    QColor listColour = cell.palette.color(role);
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    textRect.adjust(margin, 0, -margin, 0);
    QFontMetrics metrics(cell.font);
    int x = textRect.left() - cell.rect.left();
    int y = (cell.rect.height() - metrics.height()) / 2 + metrics.ascent();

    painter->save();
    painter->setClipRect(cell.rect);
    painter->translate(cell.rect.topLeft());
    painter->setPen(listColour);
    PainterGraphics g(*painter, cell.rect.width(), cell.rect.height(), cell.font);
    Color before = g.ForeColor;
    bool drawn = mList.RaiseCellTextPaint(g, index.row(), index.column(), x, y);
    painter->restore();
    if (drawn) return;

    // The text, in the colour and weight the handler left in the graphics.
    QFont font = cell.font;
    font.setBold(g.Bold);
    font.setItalic(g.Italic);
    font.setUnderline(g.Underline);
    QPalette palette = cell.palette;
    if (!(g.ForeColor == before)) palette.setColor(role, QColor(g.ForeColor.Red, g.ForeColor.Green, g.ForeColor.Blue));
    painter->save();
    painter->setFont(font);
    QString text = QFontMetrics(font).elidedText(cell.text, cell.textElideMode, textRect.width());
    style->drawItemText(painter, textRect, static_cast<int>(cell.displayAlignment), palette,
                        cell.state & QStyle::State_Enabled, text, role);
    painter->restore();
  }

 private:
  Listbox& mList;
};

}  // namespace

Listbox::Listbox() : ControlOf<Listbox>(new ListboxWidget) {
  QTreeWidget* tree = Tree();
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setDragEnabled(false);
  tree->setAllColumnsShowFocus(true);
  tree->setSortingEnabled(false);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree->setAttribute(Qt::WA_MacShowFocusRect, false);
  tree->header()->setSectionsClickable(false);
  tree->header()->setSectionsMovable(false);
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(QHeaderView::Fixed);
  tree->setItemDelegate(new CellDelegate(*this, tree));
  ColumnCount(1);
  static_cast<ListboxWidget*>(tree)->SetList(this);
}

QTreeWidget* Listbox::Tree() const { return static_cast<QTreeWidget*>(Widget()); }

int Listbox::ColumnCount() const { return Tree()->columnCount(); }

void Listbox::ColumnCount(int value) {
  value = std::max(1, value);
  Tree()->setColumnCount(value);
  mAlignments.resize(value, AlignDefault);
  ApplyColumnWidths();
}

void Listbox::ColumnWidths(const std::string& value) {
  mColumnWidths = value;
  ApplyColumnWidths();
}

void Listbox::ApplyColumnWidths() {
  const int count = ColumnCount();
  const int total = Tree()->viewport()->width();
  std::vector<std::string> entries = Split(mColumnWidths, ",");
  std::vector<int> widths(count, 0);
  std::vector<double> shares(count, 0);
  int used = 0;
  double allShares = 0;
  for (int column = 0; column < count; ++column) {
    std::string entry = column < static_cast<int>(entries.size()) ? Trim(entries[column]) : "*";
    if (entry.empty()) entry = "*";
    if (entry.back() == '%') {
      widths[column] = static_cast<int>(total * std::atof(entry.c_str()) / 100);
    } else if (entry.back() == '*') {
      shares[column] = entry.size() > 1 ? std::atof(entry.c_str()) : 1;
      allShares += shares[column];
    } else {
      widths[column] = std::atoi(entry.c_str());
    }
    used += widths[column];
  }
  // What is left goes to the shared columns, the last of them taking the
  // rounding rest.
  int left = std::max(0, total - used);
  int lastShared = -1;
  for (int column = 0; column < count; ++column) {
    if (shares[column] <= 0) continue;
    widths[column] = static_cast<int>(left * shares[column] / allShares);
    lastShared = column;
  }
  if (lastShared >= 0) {
    int sum = 0;
    for (int column = 0; column < count; ++column) sum += widths[column];
    widths[lastShared] += std::max(0, total - sum);
  }
  for (int column = 0; column < count; ++column) Tree()->setColumnWidth(column, std::max(0, widths[column]));
}

bool Listbox::HasHeading() const { return !Tree()->isHeaderHidden(); }

void Listbox::HasHeading(bool value) { Tree()->setHeaderHidden(!value); }

std::string Listbox::Heading(int column) const {
  if (column < 0 || column >= ColumnCount())
    throw OutOfBoundsException("There is no column " + std::to_string(column) + ".");
  return Tree()->headerItem()->text(column).toStdString();
}

void Listbox::Heading(int column, const std::string& text) {
  if (column < 0 || column >= ColumnCount())
    throw OutOfBoundsException("There is no column " + std::to_string(column) + ".");
  Tree()->headerItem()->setText(column, QString::fromStdString(text));
}

void Listbox::InitialValue(const std::string& text) {
  std::vector<std::string> lines = Split(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), "\n");
  size_t first = 0;
  if (HasHeading() && !lines.empty()) {
    std::vector<std::string> headings = Split(lines[0], "\t");
    for (int column = 0; column < ColumnCount() && column < static_cast<int>(headings.size()); ++column)
      Heading(column, headings[column]);
    first = 1;
  }
  for (size_t line = first; line < lines.size(); ++line) AddRow(Split(lines[line], "\t"));
}

int Listbox::ColumnAlignment(int column) const {
  if (column < 0 || column >= static_cast<int>(mAlignments.size()))
    throw OutOfBoundsException("There is no column " + std::to_string(column) + ".");
  return mAlignments[column];
}

void Listbox::ColumnAlignment(int column, int alignment) {
  if (column < 0 || column >= static_cast<int>(mAlignments.size()))
    throw OutOfBoundsException("There is no column " + std::to_string(column) + ".");
  mAlignments[column] = alignment;
  Tree()->headerItem()->setTextAlignment(column, HorizontalAlignment(alignment) | Qt::AlignVCenter);
  Tree()->viewport()->update();
}

void Listbox::AddRow(const std::string& text) { AddRow(std::vector<std::string>{text}); }

void Listbox::AddRow(const std::vector<std::string>& cells) {
  auto* item = new QTreeWidgetItem;
  for (size_t column = 0; column < cells.size(); ++column) SetCellText(*item, static_cast<int>(column), cells[column]);
  Tree()->addTopLevelItem(item);
  mLastIndex = Tree()->topLevelItemCount() - 1;
}

void Listbox::DeleteAllRows() {
  Tree()->clear();
  mLastIndex = -1;
}

int Listbox::ListCount() const { return Tree()->topLevelItemCount(); }

int Listbox::ListIndex() const {
  QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
  return selected.isEmpty() ? -1 : Tree()->indexOfTopLevelItem(selected.first());
}

void Listbox::CheckCell(int row, int column) const {
  if (row < 0 || row >= ListCount() || column < 0 || column >= ColumnCount())
    throw OutOfBoundsException("There is no cell " + std::to_string(row) + ", " + std::to_string(column) + ".");
}

std::string Listbox::Cell(int row, int column) const {
  CheckCell(row, column);
  QByteArray bytes = Tree()->topLevelItem(row)->data(column, kBytesRole).toByteArray();
  return bytes.toStdString();
}

void Listbox::Cell(int row, int column, const std::string& text) {
  CheckCell(row, column);
  SetCellText(*Tree()->topLevelItem(row), column, text);
}

bool Listbox::RaiseCellClick(int row, int column, int x, int y) {
  bool handled = false;
  RunEventHandler([&] {
    if (CellClick) handled = CellClick(*this, row, column, x, y);
  });
  return handled;
}

bool Listbox::RaiseCellTextPaint(Graphics& g, int row, int column, int x, int y) {
  bool drawn = false;
  RunEventHandler([&] {
    if (CellTextPaint) drawn = CellTextPaint(*this, g, row, column, x, y);
  });
  return drawn;
}

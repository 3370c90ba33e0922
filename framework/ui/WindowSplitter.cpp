/*
 * Turns mouse drags on a bar widget into MoveBar calls, which limit the position and then resize
 * the controls on both sides. AddControl records the gap to the bar that MoveBar later restores,
 * so the controls and the bar must have their layout before they are attached.
 */
#include "framework/ui/WindowSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "framework/core/UnhandledException.h"

namespace {

class SplitterWidget : public QWidget {
 public:
  SplitterWidget() { setCursor(Qt::SplitHCursor); }
  void SetSplitter(WindowSplitter* splitter) { mSplitter = splitter; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !mSplitter) return;
    mGrab = static_cast<int>(event->position().x());
    mDragging = true;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!mDragging) return;
    // Mouse positions are relative to the bar, which itself moves: with Left 100, grabbed at 3 and
    // the pointer now at 10, the target is 107, which puts the pointer back over the grabbed spot.
    int to = mSplitter->Left() + static_cast<int>(event->position().x()) - mGrab;
    RunEventHandler([&] { mSplitter->MoveBar(to); });
  }
  void mouseReleaseEvent(QMouseEvent*) override { mDragging = false; }
  // A column of dots in the middle shows the bar can be dragged.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    const int dots = 5, spacing = 4;
    int x = width() / 2 - 1;
    int y = height() / 2 - (dots * spacing) / 2;
    for (int i = 0; i < dots; ++i) painter.drawRect(x, y + i * spacing, 2, 2);
  }

 private:
  WindowSplitter* mSplitter = nullptr;
  int mGrab = 0;
  bool mDragging = false;
};

}  // namespace

WindowSplitter::WindowSplitter() : ControlOf<WindowSplitter>(new SplitterWidget) {
  static_cast<SplitterWidget*>(Widget())->SetSplitter(this);
}

// Keeps a bare pointer, so the control must outlive its use by MoveBar. With the bar at 100, a
// control at 10 of width 85 gets gap 5.
void WindowSplitter::AddControl(Control& control, bool beforeSplitter) {
  if (beforeSplitter)
    mBefore.push_back({&control, Left() - (control.Left() + control.Width())});
  else
    mAfter.push_back({&control, control.Left() - (Left() + Width())});
}

void WindowSplitter::MoveBar(int left) {
  // A side without controls sets no limit; otherwise the tightest one counts. Left 10, minimum 35
  // and gap 5 give lowest 50; right edge 300, minimum 35, gap 4 and bar width 8 give highest 253.
  int lowest = INT_MIN, highest = INT_MAX;
  for (const Area& area : mBefore) lowest = std::max(lowest, area.control->Left() + MinBeforeArea + area.gap);
  for (const Area& area : mAfter) {
    int right = area.control->Left() + area.control->Width();
    highest = std::min(highest, right - MinAfterArea - area.gap - Width());
  }
  // When the window has become too narrow for both minimums, the left one wins.
  left = std::max(lowest, std::min(highest, left));
  Left(left);
  for (const Area& area : mBefore) {
    Control& control = *area.control;
    // The left edge stays put: at 120, with gap 5 and Left 10, the width becomes 105.
    control.Width(left - area.gap - control.Left());
  }
  for (const Area& area : mAfter) {
    Control& control = *area.control;
    // The right edge stays put, so it is read before the bounds change: 300 with newLeft 132 gives
    // width 168.
    int right = control.Left() + control.Width();
    int newLeft = left + Width() + area.gap;
    control.SetBounds(newLeft, control.Top(), right - newLeft, control.Height());
  }
}

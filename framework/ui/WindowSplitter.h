#pragma once

#include <vector>

#include "framework/ui/Control.h"

// A vertical bar the user drags sideways to share the width between the
// controls before it (on its left) and after it (on its right). Each keeps at
// least MinBeforeArea or MinAfterArea points; the gap between a control and
// the bar stays as it was when the control was added.
class WindowSplitter : public ControlOf<WindowSplitter> {
 public:
  WindowSplitter();

  int MinBeforeArea = 35;
  int MinAfterArea = 35;

  // beforeSplitter: the control lies on the bar's left (its right edge
  // follows the bar), else on its right (its left edge follows the bar).
  void AddControl(Control& control, bool beforeSplitter);

  // Puts the bar at that left edge, held inside the minimum areas, and moves
  // the attached controls' edges with it (what a drag does).
  void MoveBar(int left);

 private:
  struct Area {
    Control* control;
    int gap;
  };
  std::vector<Area> mBefore;
  std::vector<Area> mAfter;
};

/*
 * Shows a 64-bit value and maximum on a bar that counts in int; the setters store what they get
 * and Apply limits what is shown.
 */
#include "framework/ui/ProgressBar.h"

#include <QProgressBar>
#include <algorithm>
#include <limits>

ProgressBar::ProgressBar() : ControlOf<ProgressBar>(new QProgressBar) {
  Bar()->setTextVisible(false);
  Apply();
}

QProgressBar* ProgressBar::Bar() const { return static_cast<QProgressBar*>(Widget()); }

void ProgressBar::Maximum(int64_t value) {
  mMaximum = value;
  Apply();
}

void ProgressBar::Value(int64_t value) {
  mValue = value;
  Apply();
}

void ProgressBar::Apply() {
  constexpr int64_t kLargest = std::numeric_limits<int>::max();
  if (mMaximum <= 0) {
    // Qt shows a busy bar for the range 0 to 0.
    Bar()->setRange(0, 0);
    return;
  }
  int maximum = static_cast<int>(std::min(mMaximum, kLargest));
  Bar()->setRange(0, maximum);
  Bar()->setValue(static_cast<int>(std::clamp<int64_t>(mValue, 0, maximum)));
}

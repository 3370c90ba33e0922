#pragma once

#include <cstdint>

#include "framework/ui/Control.h"

class QProgressBar;

// A progress bar from 0 to Maximum. A Maximum of 0 or less shows an
// indeterminate (busy) bar; Value is kept within 0 and Maximum.
class ProgressBar : public ControlOf<ProgressBar> {
 public:
  ProgressBar();

  int64_t Maximum() const { return mMaximum; }
  void Maximum(int64_t value);
  int64_t Value() const { return mValue; }
  void Value(int64_t value);

 private:
  QProgressBar* Bar() const;
  void Apply();

  int64_t mMaximum = 0;
  int64_t mValue = 0;
};

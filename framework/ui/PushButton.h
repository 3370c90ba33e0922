#pragma once

#include <functional>
#include <string>

#include "framework/ui/Control.h"

class QPushButton;

// A push button. Action runs when the user presses it (or presses Return
// for the default button, Escape for the cancel button).
class PushButton : public ControlOf<PushButton> {
 public:
  PushButton();

  std::string Caption() const;
  void Caption(const std::string& value);
  bool Default() const { return mDefault; }
  void Default(bool value);
  bool Cancel() const { return mCancel; }
  void Cancel(bool value);

  // Presses the button as the user would: nothing happens while disabled.
  void Push();

  std::function<void(PushButton&)> Action;

 private:
  QPushButton* Button() const;

  bool mDefault = false;
  bool mCancel = false;
};

#pragma once

#include <memory>

#include "framework/ui/MenuItem.h"

// The application's menu bar: File > Quit and the Edit items. It has no
// handlers of its own: Quit and the Edit items act through the framework's
// standard behaviour for their kinds and names.
class MainMenuBar : public MenuBar {
 public:
  MainMenuBar();
  // The one shared menu bar, built on first use.
  static std::shared_ptr<MainMenuBar> Instance();
};

#pragma once

#include <functional>

#include "framework/ui/Control.h"

class Graphics;

// A control that its owner (or a subclass, through Event_Paint) draws itself.
class Canvas : public ControlOf<Canvas> {
 public:
  Canvas();

  std::function<void(Canvas&, Graphics&)> Paint;

  // Draws the canvas into g as a repaint does: its paint event, under the
  // default handling of unhandled exceptions.
  void Draw(Graphics& g);

  bool AcceptFocus() const { return mAcceptFocus; }
  void AcceptFocus(bool value);
  bool EraseBackground() const { return mEraseBackground; }
  void EraseBackground(bool value);  // filled with the window colour before each paint
  bool Transparent() const { return mTransparent; }
  void Transparent(bool value);  // never filled: what lies behind shows through
  // The toolkit always draws through a buffer and the canvas draws no focus
  // ring; these are kept as settings only.
  bool DoubleBuffer = false;
  bool UseFocusRing = true;
  bool AcceptTabs = false;

 protected:
  virtual void Event_Paint(Graphics& g) {
    if (Paint) Paint(*this, g);
  }

 private:
  void ApplyBackground();

  bool mAcceptFocus = false;
  bool mEraseBackground = true;
  bool mTransparent = false;
};

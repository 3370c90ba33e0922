#pragma once

#include <string>

#include "framework/ui/Color.h"

class Picture;

// A drawing surface as paint events receive it: the pen state lives in the
// public fields and every drawing call uses the state in force at that moment.
// The user's surface draws with QPainter (PainterGraphics); tests hand in a
// recording double. Coordinates are points from the surface's top left; y of
// DrawString is the text baseline.
class Graphics {
 public:
  virtual ~Graphics() = default;

  Color ForeColor;
  std::string TextFont;  // empty or "System": the toolkit's default font
  double TextSize = 0;   // points; 0: the font's default size
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Metrics of the current font.
  virtual double TextHeight() const = 0;
  virtual double TextAscent() const = 0;
  virtual double StringWidth(const std::string& text) const = 0;

  virtual void FillRect(double x, double y, double width, double height) = 0;
  // The outline of the rectangle, inside its width and height.
  virtual void DrawRect(double x, double y, double width, double height) = 0;
  virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
  // Text from the baseline at x, y. With a wrapWidth above 0 it is held to that
  // width: condensed, shortened to one line with an ellipsis; otherwise wrapped
  // onto further lines below.
  virtual void DrawString(const std::string& text, double x, double y, double wrapWidth = 0,
                          bool condensed = false) = 0;
  // The source area of the picture, scaled into the destination rectangle,
  // with the picture's own transparency.
  virtual void DrawPicture(const Picture& picture, double x, double y, double width, double height, double sourceX,
                           double sourceY, double sourceWidth, double sourceHeight) = 0;
};

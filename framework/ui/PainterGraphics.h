#pragma once

#include <QFont>

#include "framework/ui/Graphics.h"

class QPainter;

// Graphics on a QPainter: what canvases, windows and list cells paint with.
class PainterGraphics : public Graphics {
 public:
  // baseFont: the widget's font, used where TextFont or TextSize are unset.
  PainterGraphics(QPainter& painter, int width, int height, const QFont& baseFont);

  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  double TextHeight() const override;
  double TextAscent() const override;
  double StringWidth(const std::string& text) const override;
  void FillRect(double x, double y, double width, double height) override;
  void DrawRect(double x, double y, double width, double height) override;
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void DrawString(const std::string& text, double x, double y, double wrapWidth, bool condensed) override;
  void DrawPicture(const Picture& picture, double x, double y, double width, double height, double sourceX,
                   double sourceY, double sourceWidth, double sourceHeight) override;

  // The font the current fields ask for.
  QFont CurrentFont() const;

 private:
  void UsePen();

  QPainter& mPainter;
  int mWidth;
  int mHeight;
  QFont mBaseFont;
};

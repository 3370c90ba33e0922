/*
 * Draws text, lines, rectangles and pictures on a borrowed QPainter, which must outlive this
 * object. Colour, font and style are read from the fields at each call, so a changed field takes
 * effect with the next one. Measuring and drawing text both use CurrentFont, which keeps widths
 * and heights in step with what is drawn.
 */
#include "framework/ui/PainterGraphics.h"

#include <QFontMetricsF>
#include <QPainter>

#include "framework/image/Picture.h"
#include "framework/ui/Fonts.h"

namespace {
QColor ToQColor(const Color& color) { return QColor(color.Red, color.Green, color.Blue); }
}  // namespace

PainterGraphics::PainterGraphics(QPainter& painter, int width, int height, const QFont& baseFont)
    : mPainter(painter), mWidth(width), mHeight(height), mBaseFont(baseFont) {
  QColor pen = painter.pen().color();
  ForeColor = RGB(pen.red(), pen.green(), pen.blue());
  Bold = baseFont.bold();
  Italic = baseFont.italic();
  Underline = baseFont.underline();
}

QFont PainterGraphics::CurrentFont() const {
  return ResolveFont(mBaseFont, TextFont, TextSize, Bold, Italic, Underline);
}

double PainterGraphics::TextHeight() const { return QFontMetricsF(CurrentFont()).height(); }

double PainterGraphics::TextAscent() const { return QFontMetricsF(CurrentFont()).ascent(); }

double PainterGraphics::StringWidth(const std::string& text) const {
  return QFontMetricsF(CurrentFont()).horizontalAdvance(QString::fromStdString(text));
}

void PainterGraphics::UsePen() {
  mPainter.setPen(QPen(ToQColor(ForeColor), 1));
  // Without a brush, DrawRect draws an outline and leaves the inside untouched.
  mPainter.setBrush(Qt::NoBrush);
}

void PainterGraphics::FillRect(double x, double y, double width, double height) {
  mPainter.fillRect(QRectF(x, y, width, height), ToQColor(ForeColor));
}

void PainterGraphics::DrawRect(double x, double y, double width, double height) {
  // The inset below would turn a width of 0 into -1.
  if (width <= 0 || height <= 0) return;
  UsePen();
  // A one-point pen centred on the last row and column inside the rectangle.
  mPainter.drawRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1));
}

void PainterGraphics::DrawLine(double x1, double y1, double x2, double y2) {
  UsePen();
  // The half point centres the pen on a pixel: a line from (0, 0) to (9, 0) fills row 0 instead of
  // straddling its edge.
  mPainter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void PainterGraphics::DrawString(const std::string& text, double x, double y, double wrapWidth, bool condensed) {
  UsePen();
  QFont font = CurrentFont();
  mPainter.setFont(font);
  QString line = QString::fromStdString(text);
  // Without a wrap width, y is the baseline of a single line.
  if (wrapWidth <= 0) {
    mPainter.drawText(QPointF(x, y), line);
    return;
  }
  QFontMetricsF metrics(font);
  if (condensed) {
    mPainter.drawText(QPointF(x, y), metrics.elidedText(line, Qt::ElideRight, wrapWidth));
    return;
  }
  // Text in a box is placed from its top, so the box starts one ascent above y: with y 20 and an
  // ascent of 12 it starts at 8, and the first baseline still falls on 20.
  QRectF box(x, y - metrics.ascent(), wrapWidth, mHeight + metrics.height());
  mPainter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
}

void PainterGraphics::DrawPicture(const Picture& picture, double x, double y, double width, double height,
                                  double sourceX, double sourceY, double sourceWidth, double sourceHeight) {
  mPainter.setRenderHint(QPainter::SmoothPixmapTransform);
  mPainter.drawImage(QRectF(x, y, width, height), picture.Image(), QRectF(sourceX, sourceY, sourceWidth, sourceHeight));
}

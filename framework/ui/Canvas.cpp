#include "framework/ui/Canvas.h"

#include <QPainter>
#include <QWidget>

#include "framework/core/UnhandledException.h"
#include "framework/ui/PainterGraphics.h"

namespace {

class CanvasWidget : public QWidget {
 public:
  void SetCanvas(Canvas* canvas) { mCanvas = canvas; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PainterGraphics g(painter, width(), height(), font());
    mCanvas->Draw(g);
  }

 private:
  Canvas* mCanvas = nullptr;
};

}  // namespace

Canvas::Canvas() : ControlOf<Canvas>(new CanvasWidget) {
  static_cast<CanvasWidget*>(Widget())->SetCanvas(this);
  AcceptFocus(false);
  ApplyBackground();
}

void Canvas::Draw(Graphics& g) {
  RunEventHandler([&] { Event_Paint(g); });
}

void Canvas::AcceptFocus(bool value) {
  mAcceptFocus = value;
  Widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::EraseBackground(bool value) {
  mEraseBackground = value;
  ApplyBackground();
}

void Canvas::Transparent(bool value) {
  mTransparent = value;
  ApplyBackground();
}

void Canvas::ApplyBackground() { Widget()->setAutoFillBackground(mEraseBackground && !mTransparent); }

#include "framework/core/BusyScope.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <utility>
#include <vector>

namespace {

int gDepth = 0;
int gPauses = 0;

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Sees every event the application delivers while it is busy.
class InputDiscarder : public QObject {
 public:
  // The close and quit requests held back, to be carried out afterwards.
  std::vector<std::pair<QPointer<QObject>, QEvent::Type>> held;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (gPauses > 0) return false;
    QEvent::Type type = event->type();
    if (IsInput(type)) return true;
    if ((type == QEvent::Close || type == QEvent::Quit) && event->spontaneous()) {
      held.emplace_back(receiver, type);
      event->ignore();
      return true;
    }
    return false;
  }
};

InputDiscarder* gDiscarder = nullptr;

bool HasCursor() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

BusyScope::BusyScope() {
  if (gDepth++ > 0 || !QCoreApplication::instance()) return;
  gDiscarder = new InputDiscarder;
  QCoreApplication::instance()->installEventFilter(gDiscarder);
  if (HasCursor() && gPauses == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyScope::~BusyScope() {
  if (gDepth == 1 && gDiscarder && gPauses == 0) {
    // Input that came in since the last yield is still queued: taken off
    // here, it is discarded rather than run as soon as the handler returns.
    try {
      QCoreApplication::processEvents();
    } catch (...) {
      // The handlers report their own failures; nothing more to do here.
    }
  }
  if (--gDepth > 0 || !gDiscarder) return;
  std::vector<std::pair<QPointer<QObject>, QEvent::Type>> held = std::move(gDiscarder->held);
  delete gDiscarder;
  gDiscarder = nullptr;
  if (HasCursor() && gPauses == 0) QGuiApplication::restoreOverrideCursor();
  for (const auto& [receiver, type] : held) {
    if (!receiver) continue;
    QEvent* request = type == QEvent::Close ? new QCloseEvent : new QEvent(type);
    QCoreApplication::postEvent(receiver, request);
  }
}

bool BusyScope::DiscardsInput() { return gDiscarder && gPauses == 0; }

BusyScope::Pause::Pause() {
  if (gPauses++ == 0 && gDiscarder && HasCursor()) QGuiApplication::restoreOverrideCursor();
}

BusyScope::Pause::~Pause() {
  if (--gPauses == 0 && gDiscarder && HasCursor()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

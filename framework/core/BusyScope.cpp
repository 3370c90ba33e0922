#include "framework/core/BusyScope.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <memory>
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

// The Quit menu item's shortcut: a key given to the application, yet a
// request to quit like the window system's.
bool IsQuitShortcut(QObject* receiver, QEvent* event) {
  auto* action = qobject_cast<QAction*>(receiver);
  return event->type() == QEvent::Shortcut && action && action->menuRole() == QAction::QuitRole;
}

// A close or quit request, to be posted again once the work has ended; none
// for anything else.
std::unique_ptr<QEvent> RequestIn(QObject* receiver, QEvent* event) {
  if (IsQuitShortcut(receiver, event)) return std::unique_ptr<QEvent>(event->clone());
  if (!event->spontaneous()) return nullptr;
  if (event->type() == QEvent::Close) return std::make_unique<QCloseEvent>();
  if (event->type() == QEvent::Quit) return std::make_unique<QEvent>(QEvent::Quit);
  return nullptr;
}

// Sees every event the application delivers while it is busy.
class InputDiscarder : public QObject {
 public:
  // The close and quit requests held back, to be carried out afterwards.
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (gPauses > 0) return false;
    if (std::unique_ptr<QEvent> request = RequestIn(receiver, event)) {
      held.emplace_back(receiver, std::move(request));
      event->ignore();
      return true;
    }
    return IsInput(event->type());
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
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held = std::move(gDiscarder->held);
  delete gDiscarder;
  gDiscarder = nullptr;
  if (HasCursor() && gPauses == 0) QGuiApplication::restoreOverrideCursor();
  for (auto& [receiver, request] : held)
    if (receiver) QCoreApplication::postEvent(receiver, request.release());
}

bool BusyScope::DiscardsInput() { return gDiscarder && gPauses == 0; }

BusyScope::Pause::Pause() {
  if (gPauses++ == 0 && gDiscarder && HasCursor()) QGuiApplication::restoreOverrideCursor();
}

BusyScope::Pause::~Pause() {
  if (--gPauses == 0 && gDiscarder && HasCursor()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

#include "framework/core/UnhandledException.h"

#include <QCoreApplication>
#include <cstdio>
#include <new>
#include <vector>

#include "framework/core/DialogService.h"
#include "framework/core/Exceptions.h"

std::string UnhandledExceptionText(const std::exception& error) {
  std::string className = "RuntimeException";
  if (auto* runtime = dynamic_cast<const RuntimeException*>(&error)) className = runtime->ClassName();
  else if (dynamic_cast<const std::bad_alloc*>(&error)) className = "OutOfMemoryException";
  std::string text = "An exception of class " + className + " was not handled.";
  std::string message = error.what();
  if (!message.empty()) text += "\n\n" + message;
  return text;
}

void ReportUnhandledException(const std::exception& error) noexcept {
  try {
    MsgBox(UnhandledExceptionText(error));
  } catch (...) {
    // No way left to show it: keep it visible on the terminal at least.
    std::fprintf(stderr, "%s\n", error.what());
  }
}

namespace {

int gRunningHandlers = 0;
std::vector<void (*)()> gWaitingActions;

void RunWaitingActions();

void PostWaitingActions() {
  if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        application, [] { RunWaitingActions(); }, Qt::QueuedConnection);
}

void RunWaitingActions() {
  // Reached from a yield inside a handler: the handler's end posts it again.
  if (gRunningHandlers > 0) return;
  std::vector<void (*)()> actions;
  actions.swap(gWaitingActions);
  for (auto action : actions) action();
}

}  // namespace

EventHandlerScope::EventHandlerScope() noexcept { ++gRunningHandlers; }

EventHandlerScope::~EventHandlerScope() {
  if (--gRunningHandlers == 0 && !gWaitingActions.empty()) PostWaitingActions();
}

void WhenNoEventHandlerRuns(void (*action)()) {
  gWaitingActions.push_back(action);
  if (gRunningHandlers == 0) PostWaitingActions();
}

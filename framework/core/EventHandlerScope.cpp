/*
 * Counts nested event handlers and keeps actions waiting until the count is zero. Whichever comes
 * last, the request or the end of the outermost handler, posts a queued call that runs the list.
 */
#include "framework/core/EventHandlerScope.h"

#include <QCoreApplication>
#include <vector>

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
  // The list is emptied before running, so an action that registers another one does not disturb
  // this loop.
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

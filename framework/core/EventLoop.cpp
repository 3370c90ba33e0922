#include "framework/core/EventLoop.h"

#include <time.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdint>

#include "framework/core/BusyScope.h"

namespace {
// The coarse clock is read without a system call and costs a few
// nanoseconds; its few milliseconds of resolution are plenty for a 15 ms
// throttle, and the exporters call this once per value.
int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
}  // namespace

void YieldToEventLoop() {
  static int64_t last = INT64_MIN / 2;
  int64_t now = NowMs();
  if (now - last < 15) return;
  last = now;
  if (!QCoreApplication::instance()) return;
  if (BusyScope::DiscardsInput()) {
    // Busy: the input waiting now is taken off the queues and discarded.
    QCoreApplication::processEvents();
    return;
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Input held back here waits in the toolkit's queues, and the event loop
  // would only look at them at the next unrelated event: a close asked for
  // during an export would then land on the user's next click. Woken, the
  // loop handles it as soon as the running handler returns.
  if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
}

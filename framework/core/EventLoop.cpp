#include "framework/core/EventLoop.h"

#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdint>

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
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

#include "framework/core/EventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

void YieldToEventLoop() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  auto now = Clock::now();
  if (now - last < std::chrono::milliseconds(15)) return;
  last = now;
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

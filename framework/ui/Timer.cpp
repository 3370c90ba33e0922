#include "framework/ui/Timer.h"

#include <QTimer>

#include "framework/core/UnhandledException.h"

struct Timer::Clock {
  QTimer timer;
};

Timer::Timer() : mClock(std::make_unique<Clock>()) {
  // Qt's default coarse timer may fire up to 5 % early: a 5-second stall
  // time-out must never end a download that is only 4.8 seconds quiet.
  mClock->timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&mClock->timer, &QTimer::timeout, [this] {
    // A single shot is spent before its handler runs, as the platform's is.
    if (mMode == ModeSingle) mMode = ModeOff;
    RunEventHandler([this] {
      if (Action) Action(*this);
    });
  });
}

Timer::~Timer() = default;

void Timer::Mode(int value) {
  mMode = value;
  Reset();
}

void Timer::Period(int milliseconds) {
  mPeriod = milliseconds;
  if (mMode != ModeOff) Reset();
}

void Timer::Reset() {
  if (mMode == ModeOff) {
    mClock->timer.stop();
    return;
  }
  mClock->timer.setSingleShot(mMode == ModeSingle);
  mClock->timer.start(mPeriod);
}

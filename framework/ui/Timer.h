#pragma once

#include <functional>
#include <memory>

// A timer that raises Action through the event loop: Mode 0 off, 1 once after
// Period milliseconds, 2 every Period milliseconds. Setting the mode starts
// the countdown; Reset starts it again.
class Timer {
 public:
  static constexpr int ModeOff = 0;
  static constexpr int ModeSingle = 1;
  static constexpr int ModeMultiple = 2;

  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Mode() const { return mMode; }
  void Mode(int value);
  int Period() const { return mPeriod; }
  void Period(int milliseconds);
  void Reset();

  std::function<void(Timer&)> Action;

 private:
  struct Clock;
  std::unique_ptr<Clock> mClock;
  int mMode = ModeOff;
  int mPeriod = 1000;
};

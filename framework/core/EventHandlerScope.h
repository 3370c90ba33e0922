#pragma once

// Counts the event handlers running (handlers nest through the event-loop
// yield) for WhenNoEventHandlerRuns.
class EventHandlerScope {
 public:
  EventHandlerScope() noexcept;
  ~EventHandlerScope();
  EventHandlerScope(const EventHandlerScope&) = delete;
  EventHandlerScope& operator=(const EventHandlerScope&) = delete;
};

// Runs the action from the event loop once no event handler runs: what would
// pull the ground from under a running handler (releasing a window that was
// closed during one of its handlers' yields) waits for the outermost one to
// return.
void WhenNoEventHandlerRuns(void (*action)());

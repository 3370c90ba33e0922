#pragma once

#include <exception>
#include <string>
#include <stdexcept>
#include <utility>

// The default handling of an exception that escapes an event handler: a
// message box naming the exception's class and message. The application
// keeps running.
void ReportUnhandledException(const std::exception& error) noexcept;
// The text of that message box.
std::string UnhandledExceptionText(const std::exception& error);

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

// Runs an event handler under the default handling.
template <class Handler>
void RunEventHandler(Handler&& handler) noexcept {
  EventHandlerScope scope;
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    ReportUnhandledException(error);
  } catch (...) {
    ReportUnhandledException(std::runtime_error("unknown error"));
  }
}

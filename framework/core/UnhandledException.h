#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/core/EventHandlerScope.h"

// The default handling of an exception that escapes an event handler: a
// message box naming the exception's class and message. The application
// keeps running.
void ReportUnhandledException(const std::exception& error) noexcept;
// The text of that message box.
std::string UnhandledExceptionText(const std::exception& error);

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

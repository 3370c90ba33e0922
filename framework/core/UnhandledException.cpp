/*
 * Turns an escaped exception into a message box text that names its class, and falls back to
 * stderr when showing the box fails.
 */
#include "framework/core/UnhandledException.h"

#include <cstdio>
#include <new>

#include "framework/core/DialogService.h"
#include "framework/core/Exceptions.h"

std::string UnhandledExceptionText(const std::exception& error) {
  std::string className = "RuntimeException";
  // Other standard exceptions keep the name RuntimeException.
  if (auto* runtime = dynamic_cast<const RuntimeException*>(&error))
    className = runtime->ClassName();
  else if (dynamic_cast<const std::bad_alloc*>(&error))
    className = "OutOfMemoryException";
  std::string text = "An exception of class " + className + " was not handled.";
  std::string message = error.what();
  if (!message.empty()) text += "\n\n" + message;
  return text;
}

void ReportUnhandledException(const std::exception& error) noexcept {
  // Building the text allocates and may throw; leaving this noexcept function that way would
  // terminate the program.
  try {
    MsgBox(UnhandledExceptionText(error));
  } catch (...) {
    // No way left to show it: keep it visible on the terminal at least.
    std::fprintf(stderr, "%s\n", error.what());
  }
}

#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;
class MenuBar;

// The running application: the toolkit's application object, the event loop
// and the process arguments. Exactly one exists while the program runs.
class Application {
 public:
  Application(int& argc, char** argv);
  // Attaches to the toolkit application that is already running (tests and
  // tools make their own); the dialog service is left as it is.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // Closes the windows still open before the toolkit goes.
  virtual ~Application();

  static Application* Instance();
  const std::vector<std::string>& Arguments() const { return mArguments; }

  // The application's menu bar; windows show their own (Window::MenuBar).
  std::shared_ptr<::MenuBar> MenuBar;

  // The event loop, until Quit; then every open window is closed (their
  // Close events run). Returns the exit code given to Quit.
  int Run();
  void Quit(int exitCode = 0);  // ends the event loop

 private:
  std::unique_ptr<QApplication> mApplication;
  std::vector<std::string> mArguments;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

class QApplication;

// The running application: the toolkit's application object, the event loop
// and the process arguments. Exactly one exists while the program runs.
class Application {
 public:
  Application(int& argc, char** argv);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  static Application* Instance();
  const std::vector<std::string>& Arguments() const { return mArguments; }

  int Run();    // the event loop, until Quit
  void Quit();  // ends the event loop

 private:
  std::unique_ptr<QApplication> mApplication;
  std::vector<std::string> mArguments;
};

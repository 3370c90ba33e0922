#include "app/Main.h"

#include <exception>

#include "app/App.h"
#include "framework/core/UnhandledException.h"

int main(int argc, char** argv) {
  App app(argc, argv);
  try {
    // The default window: it opens (running the update check) and shows.
    Main::Instance();
  } catch (const std::exception& error) {
    // Without its main window the application has nothing to run.
    ReportUnhandledException(error);
    return 1;
  }
  return app.Run();
}

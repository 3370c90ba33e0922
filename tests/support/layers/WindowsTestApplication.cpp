// The windows: the updater reaches them through what the application
// installs at start, also where a test makes no application object.
#include <QApplication>

#include "app/App.h"
#include "tests/support/TestApplication.h"

std::unique_ptr<QCoreApplication> MakeTestApplication(int& argc, char** argv) {
  auto application = std::make_unique<QApplication>(argc, argv);
  App::InstallUpdater();
  return application;
}

// The framework base and the logic: no widgets, so no widget application.
#include <QGuiApplication>

#include "tests/support/TestApplication.h"

std::unique_ptr<QCoreApplication> MakeTestApplication(int& argc, char** argv) {
  return std::make_unique<QGuiApplication>(argc, argv);
}

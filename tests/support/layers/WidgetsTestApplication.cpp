// The framework's widgets.
#include <QApplication>

#include "tests/support/TestApplication.h"

// Widgets need a QApplication; a QGuiApplication is not enough for them.
std::unique_ptr<QCoreApplication> MakeTestApplication(int& argc, char** argv) {
  return std::make_unique<QApplication>(argc, argv);
}

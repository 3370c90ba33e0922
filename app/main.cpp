#include <QMainWindow>

#include "framework/ui/Application.h"

int main(int argc, char** argv) {
  Application application(argc, argv);
  // A bare window until the main window lands.
  QMainWindow window;
  window.setWindowTitle("Vantrel");
  window.resize(600, 400);
  window.show();
  return application.Run();
}

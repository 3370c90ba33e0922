#include "framework/ui/Application.h"

#include <QApplication>

#include "framework/ui/MenuItem.h"
#include "framework/ui/QtDialogService.h"
#include "framework/ui/Window.h"

namespace {
Application* gInstance = nullptr;
}

Application::Application(int& argc, char** argv) : mApplication(std::make_unique<QApplication>(argc, argv)) {
  for (int i = 0; i < argc; ++i) mArguments.emplace_back(argv[i]);
  gInstance = this;
  // The program decides when it ends (closing the main window quits).
  QApplication::setQuitOnLastWindowClosed(false);
  SetDialogService(std::make_unique<QtDialogService>());
}

Application::Application() {
  for (const QString& argument : QCoreApplication::arguments()) mArguments.push_back(argument.toStdString());
  gInstance = this;
}

Application::~Application() {
  CloseAllWindows();
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::Instance() { return gInstance; }

int Application::Run() {
  int code = QApplication::exec();
  CloseAllWindows();
  return code;
}

void Application::Quit(int exitCode) { QApplication::exit(exitCode); }

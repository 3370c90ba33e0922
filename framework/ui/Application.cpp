#include "framework/ui/Application.h"

#include <QApplication>

#include "framework/ui/QtDialogService.h"

namespace {
Application* gInstance = nullptr;
}

Application::Application(int& argc, char** argv) : mApplication(std::make_unique<QApplication>(argc, argv)) {
  for (int i = 0; i < argc; ++i) mArguments.emplace_back(argv[i]);
  gInstance = this;
  SetDialogService(std::make_unique<QtDialogService>());
}

Application::~Application() {
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::Instance() { return gInstance; }

int Application::Run() { return mApplication->exec(); }

void Application::Quit() { QApplication::quit(); }

#include "app/App.h"

#include "app/MainMenuBar.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/Window.h"

App::App(int& argc, char** argv) : Application(argc, argv) { MenuBar = MainMenuBar::Instance(); }

App::App() { MenuBar = MainMenuBar::Instance(); }

App::~App() {
  CloseAllWindows();
  UpdateInitiater.reset();
}

App& App::Instance() {
  auto* app = dynamic_cast<App*>(Application::Instance());
  if (!app) throw NilObjectException("The application object does not exist.");
  return *app;
}

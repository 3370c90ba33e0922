/*
 * Hooks the updater up to the application while it is constructed and, on destruction, closes the
 * windows before dropping the held update.
 */
#include "app/App.h"

#include "app/MainMenuBar.h"
#include "framework/core/Exceptions.h"
#include "framework/ui/Window.h"
#include "updater/InitiaterSlot.h"
#include "updater/UpdateOfferPresenter.h"
#include "updatewindow/OvraUpdateWindow.h"

namespace {
// Looks the application up at call time, not when the slot is installed; the result is null if the
// running application is not an App.
std::shared_ptr<Ovra::UpdateInitiater>* HeldInitiater() {
  auto* app = dynamic_cast<App*>(Application::Instance());
  return app ? &app->UpdateInitiater : nullptr;
}
}  // namespace

void App::InstallUpdater() {
  Ovra::SetStandardUpdateOfferPresenter(&Ovra::MakeUpdateWindowPresenter);
  Ovra::SetInitiaterSlot(&HeldInitiater);
}

App::App(int& argc, char** argv) : Application(argc, argv) {
  InstallUpdater();
  MenuBar = MainMenuBar::Instance();
}

App::App() {
  InstallUpdater();
  MenuBar = MainMenuBar::Instance();
}

App::~App() {
  CloseAllWindows();
  UpdateInitiater.reset();
}

App& App::Instance() {
  auto* app = dynamic_cast<App*>(Application::Instance());
  if (!app) throw NilObjectException("The application object does not exist.");
  return *app;
}

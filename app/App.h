#pragma once

#include <memory>

#include "framework/ui/Application.h"
#include "updater/UpdateInitiater.h"

// The application object: the framework's application with the menu bar
// and the pending replacement of the application bundle.
class App : public Application {
 public:
  App(int& argc, char** argv);
  // On the toolkit application that is already running (tests, tools).
  App();
  // Releases UpdateInitiater after the windows have closed: releasing the
  // last reference runs the replacement step.
  ~App() override;

  // The running application object; NilObjectException when there is none.
  static App& Instance();
  // What the updater calls up into the application: the update window shows
  // the offers, the application object keeps the armed initiater. Both
  // constructors install it.
  static void InstallUpdater();

  // Set by the updater once a new version is unpacked, cleared when the
  // update is cancelled.
  std::shared_ptr<Ovra::UpdateInitiater> UpdateInitiater;
};

#pragma once

// Marks the application busy while it lives: an export or the generation
// runs on the user-interface thread and yields to the event loop as it goes.
// Meanwhile the wait cursor shows over the application, and the clicks and
// keys given to it are discarded at the yields (and once more as the scope
// ends), so none of them runs later; painting, resizing and timers go on. A
// request of the window system to close a window or to quit, and the Quit
// menu item's shortcut, are held and carried out once the last scope has
// ended. Scopes nest.
//
// A modal dialog shown meanwhile (a save dialog, a message) needs the user's
// input: the dialog service pauses the busy state while it is open.
//
// User-interface thread only.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // True while a scope lives and no pause does: the yields then take the
  // waiting input off the queues, to be discarded.
  static bool DiscardsInput();

  // Input and the normal cursor come back while a Pause lives.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
  };
};

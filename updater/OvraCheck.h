#pragma once

#include <string>

namespace Ovra {

// The updater's entry point, run when the main window opens: makes the
// updater's folder (folderName, under the user's application data folder),
// a checker with the built-in update information URL and server key, and
// runs the check. When updates are offered the update window holds the
// checker; otherwise it is released here, which saves the preferences.
void OvraCheck(const std::string& folderName);

}  // namespace Ovra

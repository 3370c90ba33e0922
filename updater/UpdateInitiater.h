#pragma once

#include <memory>
#include <string>

#include "framework/core/FolderItem.h"

namespace Ovra {

// Replaces the running application bundle with a new one after the
// application has ended. Armed while ReplacementAppFolder is set and exists;
// the replacement is started by the destructor, so the moment the last
// reference goes is the moment of replacement: an initiater that must not
// replace anything has to be cancelled first. User-interface thread only.
class UpdateInitiater {
 public:
  UpdateInitiater() = default;
  UpdateInitiater(const UpdateInitiater&) = delete;
  UpdateInitiater& operator=(const UpdateInitiater&) = delete;
  // Writes and starts the replacement script. Never throws: a failure is
  // shown in a message box.
  ~UpdateInitiater();

  // The unpacked new bundle; nil means disarmed.
  FolderItemPtr ReplacementAppFolder;
  // The new bundle's executable inside Contents/MacOS; a plain file name.
  std::string ReplacementExecutableName;

  void Cancel();

  // A name that stays inside the folder it is looked up in: not empty, not
  // "." or "..", without "/".
  static bool IsPlainFileName(const std::string& name);
  // Only a bundle that passes is moved into place and started: a real folder
  // (no link) holding a regular file (no link) named executableName, a plain
  // file name, in Contents/MacOS, that the user may run. Raises
  // InvalidArgumentException with the reason.
  static void CheckBundle(const FolderItemPtr& bundle, const std::string& executableName);

 private:
  void RunScript();
  // True once the script has been started.
  bool RunScriptMac(const FolderItemPtr& tempFolder, const FolderItemPtr& markerFile);
  FolderItemPtr SaveScript(const std::string& script, const FolderItemPtr& folder);
};

// Where an armed initiater waits for the end of the run: the application
// object's, which the application installs at start. Nil while there is no
// application object.
using InitiaterSlot = std::shared_ptr<UpdateInitiater>* (*)();
void SetInitiaterSlot(InitiaterSlot slot);

// Arms the replacement at the end of the run: the slot holds initiater. An
// initiater stored there before is released, not cancelled. Raises
// NilObjectException without an application object.
void StartUpdate(std::shared_ptr<UpdateInitiater> initiater);
// Cancels the initiater in the slot, if any, and clears it.
void CancelUpdate();

}  // namespace Ovra

#pragma once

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

 private:
  void RunScript();
  // True once the script has been started.
  bool RunScriptMac(const FolderItemPtr& tempFolder, const FolderItemPtr& markerFile);
  FolderItemPtr SaveScript(const std::string& script, const FolderItemPtr& folder);
};

}  // namespace Ovra

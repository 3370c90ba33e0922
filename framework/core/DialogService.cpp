/*
 * Keeps the one installed dialog service and routes the common dialog calls to it. Each of these
 * calls creates its Pause before looking the service up, and the pause ends on return or when an
 * exception passes through.
 */
#include "framework/core/DialogService.h"

#include "framework/core/BusyScope.h"
#include "framework/core/Exceptions.h"

namespace {
std::unique_ptr<DialogService>& Current() {
  static std::unique_ptr<DialogService> service;
  return service;
}
}  // namespace

DialogService& Dialogs() {
  if (!Current()) throw NilObjectException("No dialog service is installed.");
  return *Current();
}

// After the swap the parameter holds the previous service, which the caller now owns and can
// reinstall later.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service) {
  std::swap(Current(), service);
  return service;
}

// A dialog shown during busy work takes the user's input and the normal cursor.

FolderItemPtr GetOpenFolderItem(const std::string& filter) {
  BusyScope::Pause pause;
  return Dialogs().GetOpenFolderItem(filter);
}

FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  BusyScope::Pause pause;
  return Dialogs().GetSaveFolderItem(filter, defaultName);
}

void MsgBox(const std::string& message) {
  BusyScope::Pause pause;
  Dialogs().ShowMessageBox(message);
}

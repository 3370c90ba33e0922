#include "framework/core/DialogService.h"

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

std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service) {
  std::swap(Current(), service);
  return service;
}

FolderItemPtr GetOpenFolderItem(const std::string& filter) { return Dialogs().GetOpenFolderItem(filter); }

FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  return Dialogs().GetSaveFolderItem(filter, defaultName);
}

void MsgBox(const std::string& message) { Dialogs().ShowMessageBox(message); }

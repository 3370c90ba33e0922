#pragma once

#include "framework/core/DialogService.h"

// The dialogs a user sees: Qt's file dialogs and message boxes, parented to
// the active window.
class QtDialogService : public DialogService {
 public:
  FolderItemPtr GetOpenFolderItem(const std::string& filter) override;
  FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName) override;
  void ShowMessageBox(const std::string& message) override;
  MessageDialogButton ShowMessageDialog(const MessageDialogContent& dialog) override;
  void ShowURL(const std::string& url) override;
};

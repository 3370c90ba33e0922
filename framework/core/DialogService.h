#pragma once

#include <memory>
#include <string>

#include "framework/core/FolderItem.h"

// Everything modal that the program shows goes through one replaceable
// service: the Qt implementation for the user, a scripted one in tests. This
// header is free of Qt so logic code may use it.

// The message dialog's fields, as the platform's MessageDialog has them.
struct MessageDialogContent {
  enum IconKind { kNote = 0, kCaution = 1, kStop = 2, kQuestion = 3 };
  std::string Title;
  std::string Message;
  std::string Explanation;
  int Icon = kNote;
  std::string ActionButtonCaption = "OK";
  bool ActionButtonVisible = true;
  std::string CancelButtonCaption = "Cancel";
  bool CancelButtonVisible = false;
  std::string AlternateActionButtonCaption;
  bool AlternateActionButtonVisible = false;
};

enum class MessageDialogButton { Action, Cancel, Alternate };

class DialogService {
 public:
  virtual ~DialogService() = default;
  // filter: a file-type text such as "*.sql" or ".json"; nil on cancel.
  virtual FolderItemPtr GetOpenFolderItem(const std::string& filter) = 0;
  virtual FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName) = 0;
  virtual void ShowMessageBox(const std::string& message) = 0;
  virtual MessageDialogButton ShowMessageDialog(const MessageDialogContent& dialog) = 0;
  // Opens a link in the user's browser.
  virtual void ShowURL(const std::string& url) = 0;
};

// The service in force. Without one installed, every call raises
// NilObjectException (never a silent answer).
DialogService& Dialogs();
// Installs a service and returns the previous one.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service);

// The platform's names for the common calls. Each pauses a running
// BusyScope while its dialog is open.
FolderItemPtr GetOpenFolderItem(const std::string& filter);
FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName);
void MsgBox(const std::string& message);

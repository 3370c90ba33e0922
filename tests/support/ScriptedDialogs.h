#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/core/DialogService.h"

// The dialog service of the tests: answers come from queues the test fills,
// and everything shown is recorded. A dialog nobody scripted fails the test.
class ScriptedDialogs : public DialogService {
 public:
  struct SaveRequest {
    std::string filter;
    std::string defaultName;
  };

  std::deque<FolderItemPtr> openAnswers;  // nil entries mean "cancelled"
  std::deque<FolderItemPtr> saveAnswers;
  std::deque<MessageDialogButton> dialogAnswers;

  std::vector<std::string> openFilters;
  std::vector<SaveRequest> saveRequests;
  std::vector<std::string> messages;
  std::vector<MessageDialogContent> dialogs;
  std::vector<std::string> urls;

  void Reset();

  FolderItemPtr GetOpenFolderItem(const std::string& filter) override;
  FolderItemPtr GetSaveFolderItem(const std::string& filter, const std::string& defaultName) override;
  void ShowMessageBox(const std::string& message) override;
  MessageDialogButton ShowMessageDialog(const MessageDialogContent& dialog) override;
  void ShowURL(const std::string& url) override;
};

// The instance installed by the test main; reset before every test.
ScriptedDialogs& TestDialogs();

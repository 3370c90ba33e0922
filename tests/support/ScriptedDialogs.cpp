/*
 * Records each request first and then answers a question from the front of its queue, so the
 * record also holds a request that found no answer. An empty queue adds a test failure and returns
 * nil or Cancel, which lets the code under test run on instead of stopping there. Messages and
 * URLs need no answer.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// Assigning a fresh object clears queues and records together, unused answers included, while
// references to this object stay valid.
void ScriptedDialogs::Reset() { *this = ScriptedDialogs(); }

FolderItemPtr ScriptedDialogs::GetOpenFolderItem(const std::string& filter) {
  openFilters.push_back(filter);
  if (openAnswers.empty()) {
    ADD_FAILURE() << "unexpected open dialog (filter " << filter << ")";
    return nullptr;
  }
  auto answer = openAnswers.front();
  openAnswers.pop_front();
  return answer;
}

FolderItemPtr ScriptedDialogs::GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  saveRequests.push_back({filter, defaultName});
  if (saveAnswers.empty()) {
    ADD_FAILURE() << "unexpected save dialog (" << defaultName << ")";
    return nullptr;
  }
  auto answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::ShowMessageBox(const std::string& message) { messages.push_back(message); }

MessageDialogButton ScriptedDialogs::ShowMessageDialog(const MessageDialogContent& dialog) {
  dialogs.push_back(dialog);
  if (dialogAnswers.empty()) {
    ADD_FAILURE() << "unexpected message dialog: " << dialog.Message;
    return MessageDialogButton::Cancel;
  }
  auto answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::ShowURL(const std::string& url) { urls.push_back(url); }

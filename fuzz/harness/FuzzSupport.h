#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/DialogService.h"
#include "framework/core/FolderItem.h"

// Support shared by the fuzz harnesses: a scratch folder per process, the
// input as a file, and a dialog service that answers without a user.
namespace fuzz {

// A broken promise of the program that is no crash of its own (a document
// that is not well-formed, a statement that means something else). It is
// not a RuntimeException, so no harness takes it for the program's own
// error: the fuzzer stops on it, a replaying test reports it.
class Finding : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
[[noreturn]] void Fail(const std::string& what);

// A private folder of this process, made on first use and removed at exit.
FolderItemPtr ScratchFolder();

// Writes the input as the file `name` of the scratch folder, replacing the
// previous input and removing the journal and WAL files an earlier input may
// have left beside it, so every run starts alike.
FolderItemPtr WriteInputFile(std::string_view bytes, const std::string& name = "input.db");

// The whole content of a file ("" when it cannot be read).
std::string ReadAll(const FolderItemPtr& file);

// Makes ROVoriZivu::db a connection to the input written as a file, the way
// the main window opens a chosen file, and fills ROVoriZivu::tableNames (every
// table but sqlite_sequence, by name). False when it cannot be connected.
bool OpenInputDatabase(std::string_view bytes);
// Drops the connection and the open-database state again.
void CloseInputDatabase();

// True when the document is well-formed XML; the texts of the elements named
// `element` are collected in document order.
bool ParseXml(const std::string& document, std::string& error, const std::string& element = "",
              std::vector<std::string>* texts = nullptr);

// The dialog answers of one run: save dialogs return `saveAs` (nil: the user
// cancels), message dialogs are answered with the cancel button ("Later"),
// open dialogs are cancelled. Everything shown is recorded.
class FuzzDialogs : public DialogService {
 public:
  FolderItemPtr saveAs;
  std::vector<std::string> messages;
  int saveRequests = 0;

  FolderItemPtr GetOpenFolderItem(const std::string&) override { return nullptr; }
  FolderItemPtr GetSaveFolderItem(const std::string&, const std::string&) override {
    ++saveRequests;
    return saveAs;
  }
  void ShowMessageBox(const std::string& message) override { messages.push_back(message); }
  MessageDialogButton ShowMessageDialog(const MessageDialogContent& dialog) override {
    messages.push_back(dialog.Explanation);
    return MessageDialogButton::Cancel;
  }
  void ShowURL(const std::string&) override {}
};

// Installs a FuzzDialogs for its lifetime and puts the previous service back.
class ScopedDialogs {
 public:
  ScopedDialogs();
  ~ScopedDialogs();
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;
  FuzzDialogs& operator*() { return *mDialogs; }
  FuzzDialogs* operator->() { return mDialogs; }

 private:
  FuzzDialogs* mDialogs;
  std::unique_ptr<DialogService> mPrevious;
};

}  // namespace fuzz

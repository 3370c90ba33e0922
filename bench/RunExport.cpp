// Runs one of Vantrel's exports once, in a process of its own, the way the
// main window's buttons run it: the database is opened and the open-database
// state set as the window does on "Load Database File", then the exporter
// class is created; its save dialog is answered by this program with the
// destination given on the command line. Usage:
//   vantrel_bench_export KIND DATABASE DESTINATION
//   vantrel_bench_export --list          (the kinds this build can run)
// Prints "call_seconds S" (the time inside the exporter) on success.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "codegen/GenerateSourceCode.h"
#include "export/DumpDB.h"
#include "export/DumpJSON.h"
#include "export/dumpExcel.h"
#include "framework/core/DialogService.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"
#include "framework/db/SQLiteDatabase.h"
#include "framework/ui/Application.h"
#include "schema/ROVoriZivu.h"

namespace {

// The user of the benchmark: picks the destination in every save dialog and
// would never see a message box; one shown means the run did not do its work.
class BenchDialogs : public DialogService {
 public:
  explicit BenchDialogs(std::string destination) : mDestination(std::move(destination)) {}
  int messages = 0;

  FolderItemPtr GetOpenFolderItem(const std::string&) override { return nullptr; }
  FolderItemPtr GetSaveFolderItem(const std::string&, const std::string&) override {
    return FolderItem::FromPath(mDestination);
  }
  void ShowMessageBox(const std::string& message) override {
    ++messages;
    std::fprintf(stderr, "message box: %s\n", message.c_str());
  }
  MessageDialogButton ShowMessageDialog(const MessageDialogContent& dialog) override {
    ++messages;
    std::fprintf(stderr, "message dialog: %s\n", dialog.Message.c_str());
    return MessageDialogButton::Cancel;
  }
  void ShowURL(const std::string&) override {}

 private:
  std::string mDestination;
};

// What "Load Database File" leaves behind for a file that passed the test.
void OpenAsTheMainWindowDoes(const std::string& path) {
  auto file = FolderItem::FromPath(path);
  if (!ROVoriZivu::Vantrel(file)) throw InvalidArgumentException(path + " is not an SQLite file.");
  std::string display = file->DisplayName();
  ROVoriZivu::databaseName = display.substr(0, display.find('.'));
  ROVoriZivu::tableNames.clear();
  ROVoriZivu::db = std::make_shared<SQLiteDatabase>();
  ROVoriZivu::db->DatabaseFile = file;
  if (!ROVoriZivu::db->Connect()) throw DatabaseException("Unable to connect: " + ROVoriZivu::db->ErrorMessage());
  auto records = ROVoriZivu::db->SQLSelect(
      "Select sqlite_master.name, sqlite_master.tbl_name From sqlite_master Where sqlite_master.type = 'table' "
      "Order By sqlite_master.tbl_name");
  for (; records && !records->IsEOF(); records->MoveNext()) {
    std::string name = records->Field("tbl_name").StringValue();
    if (Lowercase(name) != "sqlite_sequence") ROVoriZivu::tableNames.push_back(name);
  }
}

// Each kind does what its button's handler does.
const std::map<std::string, std::function<void()>>& Kinds() {
  static const std::map<std::string, std::function<void()>> kinds = {
      // The process with the database open and nothing exported: the
      // baseline that every figure of memory includes.
      {"idle", [] {}},
      {"codegen", [] { ROVoriZivu::GenerateSourceCode(); }},
      {"sql", [] { ROVoriZivu::DumpDB dump(ROVoriZivu::db); }},
      {"json", [] { ROVoriZivu::DumpJSON dump(ROVoriZivu::db); }},
      {"xlsx",
       [] {
         FolderItemPtr file = GetSaveFolderItem("*.xlsx", "ExcelDump.xlsx");
         if (!file) return;
         dumpExcel excel(ROVoriZivu::db);
         excel.toFile(file);
       }},
  };
  return kinds;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& [name, run] : Kinds()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argc != 4 || !Kinds().count(argv[1])) {
    std::fprintf(stderr, "usage: %s KIND DATABASE DESTINATION (KIND from --list)\n", argv[0]);
    return 2;
  }
  Application application(argc, argv);
  auto owned = std::make_unique<BenchDialogs>(argv[3]);
  BenchDialogs* dialogs = owned.get();
  SetDialogService(std::move(owned));
  try {
    OpenAsTheMainWindowDoes(argv[2]);
    auto start = std::chrono::steady_clock::now();
    Kinds().at(argv[1])();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (dialogs->messages) return 3;
    std::printf("call_seconds %.6f\n", elapsed.count());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s failed: %s\n", argv[1], error.what());
    return 1;
  }
  ROVoriZivu::db.reset();
  SetDialogService(nullptr);
  return 0;
}

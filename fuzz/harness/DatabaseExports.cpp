#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "export/DumpDB.h"
#include "export/DumpJSON.h"
#include "export/dumpExcel.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "fuzz/harness/ZipRead.h"
#include "schema/ROVoriZivu.h"

namespace {

constexpr const char* kOldContent = "the user's old file";

// Runs one export of a database made of the input into a destination that
// already holds a file. A failure must leave that file as it was.
template <class Export>
bool RunExport(std::string_view input, const char* name, Export&& run, std::string& output) {
  auto destination = fuzz::ScratchFolder()->Child(name);
  { std::ofstream(destination->NativePath(), std::ios::trunc) << kOldContent; }
  size_t temporaryBefore = SpecialFolder::Temporary()->Count();
  fuzz::ScopedDialogs dialogs;
  dialogs->saveAs = destination;
  bool done = false;
  try {
    if (fuzz::OpenInputDatabase(input)) {
      run(destination);
      done = true;
    }
  } catch (const RuntimeException&) {
    // Reported to the user by the default handling.
  }
  fuzz::CloseInputDatabase();
  output = fuzz::ReadAll(destination);
  if (!done && output != kOldContent) fuzz::Fail(std::string(name) + ": a failed export changed the file");
  // Files are staged beside their destination under a hidden name, or in
  // the temporary folder.
  bool staged = SpecialFolder::Temporary()->Count() > temporaryBefore;
  for (const auto& item : fuzz::ScratchFolder()->Children()) staged = staged || item->Name().starts_with(".");
  if (staged) fuzz::Fail(std::string(name) + ": a staged file was left behind");
  return done && output != kOldContent;
}

// Whether the database of the input is sound by SQLite's own check; a dump
// of an unsound file need not reload.
bool Sound(std::string_view input) {
  auto file = fuzz::WriteInputFile(input);
  sqlite3* db = nullptr;
  bool sound = false;
  if (sqlite3_open_v2(file->NativePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      sound = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok" &&
              sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    statement = nullptr;
    // Statistics tables are made by ANALYZE in the dump, so only the
    // engine's own layout of them can take their rows (hand-made ones noted).
    const char* standard =
        "select count(*) from sqlite_master where name like 'sqlite\\_stat%' escape '\\' and sql not in"
        " ('CREATE TABLE sqlite_stat1(tbl,idx,stat)', 'CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)')";
    if (sound && sqlite3_prepare_v2(db, standard, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      sound = sqlite3_column_int(statement, 0) == 0;
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return sound;
}

}  // namespace

void FuzzSqlDump(std::string_view input) {
  std::string dump;
  if (!RunExport(
          input, "dump.sql", [](const FolderItemPtr&) { ROVoriZivu::DumpDB{ROVoriZivu::db}; }, dump))
    return;
  if (!Sound(input)) return;
  // The dump of a sound database rebuilds it.
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char* error = nullptr;
  int rc = sqlite3_exec(db, dump.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) fuzz::Fail("the SQL dump of a sound database does not load: " + message);
}

void FuzzJsonDump(std::string_view input) {
  std::string text;
  if (!RunExport(
          input, "dump.json", [](const FolderItemPtr&) { ROVoriZivu::DumpJSON{ROVoriZivu::db}; }, text))
    return;
  // Infinities are written as 1.0e999, valid JSON that this parser declines.
  text = ReplaceAll(text, "1.0e999", "0");
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    fuzz::Fail(std::string("the JSON dump is no JSON: ") + e.what());
  }
  if (!document.is_object() || !document["Data"].is_array() ||
      (document.contains("Tables") && document["Tables"].size() != document["Data"].size()))
    fuzz::Fail("the JSON dump does not hold its tables and data");
}

void FuzzWorkbookDump(std::string_view input) {
  std::string workbook;
  if (!RunExport(
          input, "dump.xlsx", [](const FolderItemPtr& file) { dumpExcel(ROVoriZivu::db).toFile(file); }, workbook))
    return;
  std::string error;
  if (!fuzz::WorkbookWellFormed(workbook, error)) fuzz::Fail("the workbook is not well-formed: " + error);
}

/*
 * Defines the globals that describe the open database, with the helpers that test a file's first
 * bytes, connect or tell the user, and choose a display word for a column type.
 */
#include "schema/ROVoriZivu.h"

#include "framework/core/DialogService.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Streams.h"
#include "framework/core/Text.h"

namespace ROVoriZivu {

std::shared_ptr<SQLiteDatabase> db;
std::string databaseName;
std::vector<std::string> tableNames;
std::vector<std::shared_ptr<Tabl>> tabls;

bool Vantrel(const FolderItemPtr& file) {
  // The answer depends on six bytes only; a multi-gigabyte file is not read.
  auto stream = TextInputStream::Open(file);
  std::string start = stream->Read(6);
  stream->Close();
  // A file shorter than six bytes cannot match, so an empty file is answered with false.
  return TextEquals(Lowercase(start), "sqlite");
}

bool ConnectOrReport(const std::shared_ptr<SQLiteDatabase>& database) {
  if (database && database->Connect()) return true;
  MsgBox("Unable to connect.");
  return false;
}

std::string DisplayType(const std::string& declaredType) {
  struct Entry {
    const char* declared;
    const char* word;
  };
  static const Entry kTable[] = {
      {"TEXT", "TEXT"},      {"STRING", "TEXT"},   {"DATE", "DATE"},       {"DATETIME", "DATE"},
      {"TIMESTAMP", "DATE"}, {"INT", "INTEGER"},   {"INTEGER", "INTEGER"}, {"INT64", "INTEGER"},
      {"INT32", "INTEGER"},  {"DOUBLE", "DOUBLE"}, {"FLOAT", "DOUBLE"},    {"CURRENCY", "CURRENCY"},
  };
  // Only whole names match after trimming and uppercasing: " int " becomes INT and gives INTEGER,
  // while VARCHAR(20), BIGINT and an empty type match no entry and fall through to TEXT.
  std::string type = Trim(Uppercase(declaredType));
  for (const auto& entry : kTable) {
    if (TextEquals(type, entry.declared)) return entry.word;
  }
  return "TEXT";
}

}  // namespace ROVoriZivu

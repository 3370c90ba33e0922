#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/db/SQLiteDatabase.h"
#include "schema/Tabl.h"

// What the application knows about the database the user opened. Everything
// runs on the user-interface thread, so the state needs no lock.
namespace ROVoriZivu {

extern std::shared_ptr<SQLiteDatabase> db;   // nil until a file passes the test
extern std::string databaseName;             // display name up to its first "."
extern std::vector<std::string> tableNames;  // sqlite_master order, no sqlite_sequence
extern std::vector<std::shared_ptr<Tabl>> tabls;

// True when the file's first six bytes spell "sqlite" in any letter case.
// Only those bytes are read. Raises IOException when the file cannot be read.
bool Vantrel(const FolderItemPtr& file);

// Connects a database before it is read for an export or the generation.
// When there is none (nothing loaded, or the last load failed) or it cannot
// be connected, shows "Unable to connect." and answers false.
bool ConnectOrReport(const std::shared_ptr<SQLiteDatabase>& database);

// The type word of a declared column type: "TEXT", "DATE", "INTEGER",
// "DOUBLE" or "CURRENCY".
std::string DisplayType(const std::string& declaredType);

}  // namespace ROVoriZivu

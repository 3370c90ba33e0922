#pragma once

#include <memory>
#include <vector>

#include "framework/db/SQLiteDatabase.h"
#include "schema/Tabl.h"

namespace ROVoriZivu {

// The tables the SQL and JSON dumps write: every table of sqlite_master in
// tbl_name order, except sqlite_sequence (in any letter case) and names that
// are blank, each with a fresh table model. Empty when the list cannot be
// read.
std::vector<std::shared_ptr<Tabl>> LoadTableModels(SQLiteDatabase& db);

}  // namespace ROVoriZivu

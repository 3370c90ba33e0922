#pragma once

#include <string>
#include <vector>

#include "codegen/RBClass.h"
#include "schema/struct_tabl.h"

// The generated methods that tie a table class to its table.
namespace ROVoriZivu {

// The hidden members that remember the row as loaded or last saved, so a
// save writes only what the program changed. Only a keyed table with
// columns outside its key gets them.
void AddProp_Loaded(RBClass& c, const std::vector<struct_tabl>& fields);
// loadData: reads the row whose key equals the key property into the other
// properties. A table without a key column gets no loadData: there is no
// value to find its row by.
void AddMeth_LoadData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName);
// SaveData: updates the row of the current key when it exists, writing only
// the columns changed since the load or the last save (all of them for an
// object that holds no stored row); else inserts the row with its key, or
// a row-id key left 0 takes the id SQLite gives. Values are bound to a
// prepared statement, never spliced into the SQL text. A table without a
// key column can only insert; one whose only column is the key has nothing
// to update.
void AddMeth_SaveData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName);

}  // namespace ROVoriZivu

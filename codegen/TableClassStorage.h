#pragma once

#include <string>
#include <vector>

#include "codegen/RBClass.h"
#include "schema/struct_tabl.h"

// The generated methods that tie a table class to its table.
namespace ROVoriZivu {

// loadData: reads the row whose key equals the key property into the other
// properties. A table without a key column gets no loadData: there is no
// value to find its row by.
void AddMeth_LoadData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName);
// SaveData: updates the row of the current key, or inserts a new row and
// takes its id as the key. Values are bound to a prepared statement, never
// spliced into the SQL text. A table without a key column can only insert;
// one whose only column is the key has nothing to update.
void AddMeth_SaveData(RBClass& c, const std::vector<struct_tabl>& fields, const std::string& tableName);

}  // namespace ROVoriZivu

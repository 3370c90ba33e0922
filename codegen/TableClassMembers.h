#pragma once

#include <string>
#include <vector>

#include "codegen/RBClass.h"
#include "schema/struct_tabl.h"

// The members every generated table class gets besides its load and save
// methods: the connection, one property per column, the constructor and
// lastID.
namespace ROVoriZivu {

// The connection property intDB.
void AddProp_intDB(RBClass& c);
// A plain property per column; the key column as a computed property whose
// setter loads the row of that key.
void AddProp_All(RBClass& c, const std::vector<struct_tabl>& fields);
// Constructor(db As SQLiteDatabase): keeps the connection and gives every
// column property its type's default.
void AddMeth_Constructor(RBClass& c, const std::vector<struct_tabl>& fields);
// lastID: the row id of the last insert on the connection.
void AddMeth_LastID(RBClass& c);

}  // namespace ROVoriZivu

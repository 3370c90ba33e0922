/*
 * Adds the common members of a generated table class through the creation operations of RBClass,
 * each followed at once by the setters for that item. The properties and the constructor both take
 * their names from MemberNames, so they must be given the same fields to match. The generated code
 * reaches the database through intDB.
 */
#include "codegen/TableClassMembers.h"

#include "codegen/GeneratedCode.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

namespace ROVoriZivu {

using namespace GeneratedCode;

void AddProp_intDB(RBClass& c) {
  c.Property_New("intDB", false, true);
  c.Property_Type("SQLiteDatabase");
  c.Property_Style(1);
}

void AddProp_All(RBClass& c, const std::vector<struct_tabl>& fields) {
  const std::vector<std::string> names = MemberNames(fields);
  for (size_t i = 0; i < fields.size(); ++i) {
    const struct_tabl& field = fields[i];
    const std::string& name = names[i];
    const TypeEntry& type = TypeOf(field.fieldType());
    bool key = !TextEquals(field.primary(), "N");
    c.Property_New(name, key, true);
    c.Property_Style(0);
    c.Property_Type(std::string(type.propertyType));
    // For a key property ID the setter first stores mID, then leaves if the value is empty, then
    // calls loadData. The store has to come first, because loadData binds the key from the backing
    // field and not from a parameter.
    if (key) {
      // An empty key names no row: nothing to load.
      c.Property_SetCode("m" + name + " = value" + EndOfLine + "if m" + name + std::string(type.emptyTest) +
                         " then exit sub" + EndOfLine + EndOfLine + "loadData");
      c.Property_GetCode("Return m" + name + EndOfLine);
    }
    YieldToEventLoop();
  }
}

void AddMeth_Constructor(RBClass& c, const std::vector<struct_tabl>& fields) {
  c.Method_New("Constructor", 0);
  c.Method_Parameters("db As SQLiteDatabase");
  std::string body;
  body.reserve(16 + fields.size() * 32);
  // The connection is kept before any default is assigned: assigning a key property runs its
  // setter, which can reach loadData, and that needs intDB.
  body.append("intDB = db").append(EndOfLine);
  const std::vector<std::string> names = MemberNames(fields);
  for (size_t i = 0; i < fields.size(); ++i) {
    body.append(names[i]).append(" = ").append(TypeOf(fields[i].fieldType()).constructorDefault);
    body.append(EndOfLine);
    YieldToEventLoop();
  }
  c.Method_SourceLines(body);
}

// SQLite keeps last_insert_rowid() per connection, so the query runs on the same intDB as the
// insert. The generated method returns 0 when the query gives no row.
void AddMeth_LastID(RBClass& c) {
  c.Method_New("lastID", 1);
  c.Method_ReturnType("Int64");
  static const char* const kLines[] = {
      "dim ret As Int64 = 0",
      "dim rs As RecordSet = intDB.SQLSelect(\"select last_insert_rowid() id\")",
      "",
      "if rs <> nil and not rs.eof then",
      "ret = rs.Field(\"id\").Int64Value",
      "end if",
      "",
      "Return ret",
  };
  std::string body;
  for (const char* line : kLines) body.append(line).append(EndOfLine);
  c.Method_SourceLines(body);
}

}  // namespace ROVoriZivu

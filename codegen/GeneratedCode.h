#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "schema/struct_tabl.h"

// What the table class generator writes into the generated program, in one
// place: the type table and the spelling of names inside generated code.
namespace ROVoriZivu::GeneratedCode {

// What a column's type word decides in the generated class.
struct TypeEntry {
  std::string_view word;                // "TEXT", "DATE", "INTEGER", "DOUBLE", "CURRENCY"
  std::string_view propertyType;        // the property's type
  std::string_view constructorDefault;  // the value the constructor assigns
  std::string_view recordAccessor;      // the field accessor in loadData
  std::string_view bindType;            // the prepared statement's type constant
  std::string_view emptyTest;           // appended to a value: true when it holds the type's empty value
};
// The entry of a type word (first match in table order; a word outside the
// five, which the table model never gives, counts as "TEXT").
const TypeEntry& TypeOf(std::string_view typeWord);
// The value a property holds for the prepared statement of SaveData; also
// what a loaded value is kept as (a Date object can change in place).
std::string BindValue(const std::string& name, std::string_view typeWord);
// The prepared statement's type constant for a column: its type word's, but
// BLOB for a column declared BLOB (its property is a String), so the bytes
// are stored as a BLOB and a STRICT table accepts them.
std::string_view BindType(const struct_tabl& column);
// The type of the hidden member that keeps a column's loaded value.
std::string_view LoadedValueType(std::string_view typeWord);

// The key column is the first column marked "Y"; nil when there is none.
const struct_tabl* KeyColumn(const std::vector<struct_tabl>& fields);
// The columns marked "N", in table order.
std::vector<const struct_tabl*> NonKeyColumns(const std::vector<struct_tabl>& fields);
// Every column of the key in key order, the key column first; empty when
// there is no key column. These together name one row.
std::vector<const struct_tabl*> KeyColumns(const std::vector<struct_tabl>& fields);
// The columns outside the key, in table order.
std::vector<const struct_tabl*> DataColumns(const std::vector<struct_tabl>& fields);
// True when the key column is the table's row id: then SQLite gives a new
// row its key, and lastID reads it.
bool KeyIsRowId(const std::vector<struct_tabl>& fields);

// True for the reserved words of the generated language and for the names
// of its types and functions that generated code uses, ignoring letter case.
bool IsReservedWord(std::string_view word);

// Gives every name that generated code uses as an identifier (class names,
// properties and their backing fields) a valid identifier: an ASCII letter,
// then ASCII letters, digits or "_". A plain identifier that is no reserved
// word stays as it is. Otherwise each character that cannot stand in an
// identifier becomes "_", a name not starting with a letter gets one before
// it, and a reserved word gets "_" after it. Nothing of a name can then
// reach generated code outside a string literal. One table serves one scope
// (the classes of a module, the members of one class); a name that meets an
// earlier one, ignoring letter case as the language does, gets "_2", "_3", ...
class IdentifierTable {
 public:
  // `taken`: the names generated code already uses in this scope.
  explicit IdentifierTable(std::initializer_list<std::string_view> taken = {});
  std::string Take(std::string_view name);
  // For a computed property: its backing field "m" + the identifier must be
  // valid and free as well.
  std::string TakeWithBacking(std::string_view name);

 private:
  bool IsFree(std::string_view identifier) const;
  void Mark(std::string_view identifier);
  std::string Unique(const std::string& base, std::string_view backingPrefix);

  std::unordered_set<std::string> mTaken;                // in lower case
  std::unordered_map<std::string, int64_t> mNextSuffix;  // per lower-case base
};
// The identifier of a name without regard to others.
std::string Identifier(std::string_view name);
// The property name of every column of a table, in the order of `fields`;
// the key column's backing field is "m" + its name.
std::vector<std::string> MemberNames(const std::vector<struct_tabl>& fields);
// The members of a class that remembers its row: the column names as
// MemberNames gives them, then the hidden members that remember a row as
// loaded or last saved: whether the object holds such a row, and the value
// of each column, in the order of `fields`. Taken after the column names, so
// they never change a column's identifier.
struct LoadedNames {
  std::vector<std::string> columns;
  std::string flag;
  std::vector<std::string> values;
};
LoadedNames LoadedMemberNames(const std::vector<struct_tabl>& fields);

// Text to stand inside a string literal of the generated language: a double
// quote is doubled, and a control character (which a literal cannot hold and
// which would cut the generated line) is spliced in with Chr.
std::string InLiteral(std::string_view text);
// A whole string literal: the text in double quotes.
std::string Literal(std::string_view text);
// A table or column name for SQL that is placed inside a string literal:
// bare when it is a plain identifier, else quoted for SQL, then fit for the
// literal.
std::string SqlNameInLiteral(std::string_view name);

}  // namespace ROVoriZivu::GeneratedCode

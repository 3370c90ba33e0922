#pragma once

#include <string>
#include <string_view>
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
  std::string_view bindType;            // the prepared statement's type constant in SaveData
};
// The entry of a type word (first match in table order; a word outside the
// five, which the table model never gives, counts as "TEXT").
const TypeEntry& TypeOf(std::string_view typeWord);
// The value a property holds for the prepared statement of SaveData.
std::string BindValue(const std::string& name, std::string_view typeWord);

// The key column is the first column marked "Y"; nil when there is none.
const struct_tabl* KeyColumn(const std::vector<struct_tabl>& fields);
// The columns marked "N", in table order.
std::vector<const struct_tabl*> NonKeyColumns(const std::vector<struct_tabl>& fields);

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

#include "codegen/GeneratedCode.h"

#include "framework/core/Text.h"
#include "schema/SqlQuote.h"

namespace ROVoriZivu::GeneratedCode {

namespace {
// Dates are stored in their SQL text form; Currency goes as a Double, which
// holds its four decimals.
constexpr TypeEntry kTypes[] = {
    {"TEXT", "String", "\"\"", "StringValue", "SQLitePreparedStatement.SQLITE_TEXT"},
    {"DATE", "Date", "new Date", "DateValue.TotalSeconds", "SQLitePreparedStatement.SQLITE_TEXT"},
    {"INTEGER", "Integer", "0", "IntegerValue", "SQLitePreparedStatement.SQLITE_INT64"},
    {"DOUBLE", "Double", "0.0", "DoubleValue", "SQLitePreparedStatement.SQLITE_DOUBLE"},
    {"CURRENCY", "Currency", "0.00", "CurrencyValue", "SQLitePreparedStatement.SQLITE_DOUBLE"},
};
}  // namespace

const TypeEntry& TypeOf(std::string_view typeWord) {
  for (const auto& entry : kTypes) {
    if (TextEquals(typeWord, entry.word)) return entry;
  }
  return kTypes[0];
}

std::string BindValue(const std::string& name, std::string_view typeWord) {
  if (TypeOf(typeWord).word == "DATE") return name + ".SQLDateTime";
  return name;
}

const struct_tabl* KeyColumn(const std::vector<struct_tabl>& fields) {
  for (const auto& field : fields) {
    if (TextEquals(field.primary(), "Y")) return &field;
  }
  return nullptr;
}

std::vector<const struct_tabl*> NonKeyColumns(const std::vector<struct_tabl>& fields) {
  std::vector<const struct_tabl*> columns;
  columns.reserve(fields.size());
  for (const auto& field : fields) {
    if (TextEquals(field.primary(), "N")) columns.push_back(&field);
  }
  return columns;
}

std::string InLiteral(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  for (char c : text) {
    if (c == '"') {
      result += "\"\"";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      result += "\" + Chr(" + Str(static_cast<int64_t>(c)) + ") + \"";
    } else {
      result += c;
    }
  }
  return result;
}

std::string Literal(std::string_view text) { return "\"" + InLiteral(text) + "\""; }

std::string SqlNameInLiteral(std::string_view name) { return InLiteral(SqlIdentifier(name)); }

}  // namespace ROVoriZivu::GeneratedCode

/*
 * Maps column types to the generated language and turns arbitrary table and column names into
 * identifiers and literals that fit into it. Names pass through Identifier, which fixes the
 * characters, and then through an IdentifierTable, which settles clashes within one scope. The
 * outcome depends on the order of the calls, so the member lists start from the same reserved
 * scope and walk the fields in table order. The column functions return pointers into the caller's
 * vector, which must outlive them and stay unchanged.
 */
#include "codegen/GeneratedCode.h"

#include <algorithm>

#include "framework/core/Text.h"
#include "framework/core/Utf8.h"
#include "schema/SqlQuote.h"

namespace ROVoriZivu::GeneratedCode {

namespace {
// Dates are stored in their SQL text form; Currency goes as a Double, which
// holds its four decimals.
constexpr TypeEntry kTypes[] = {
    {"TEXT", "String", "\"\"", "StringValue", "SQLitePreparedStatement.SQLITE_TEXT", " = \"\""},
    {"DATE", "Date", "new Date", "DateValue.TotalSeconds", "SQLitePreparedStatement.SQLITE_TEXT", " is nil"},
    {"INTEGER", "Integer", "0", "IntegerValue", "SQLitePreparedStatement.SQLITE_INT64", " = 0"},
    {"DOUBLE", "Double", "0.0", "DoubleValue", "SQLitePreparedStatement.SQLITE_DOUBLE", " = 0.0"},
    {"CURRENCY", "Currency", "0.00", "CurrencyValue", "SQLitePreparedStatement.SQLITE_DOUBLE", " = 0.00"},
};

// The language's reserved words, then the types, classes and functions that
// generated code names (a member of that name would hide them in its class).
const std::unordered_set<std::string>& ReservedWords() {
  // Built once, on first use. Entries must be in lower case, because IsReservedWord lowers its
  // argument before the lookup and would never match a capital here.
  static const std::unordered_set<std::string> kWords = [] {
    std::unordered_set<std::string> words;
    for (std::string_view word : {
             "addhandler",
             "addressof",
             "aggregates",
             "and",
             "array",
             "as",
             "assigns",
             "async",
             "attributes",
             "await",
             "break",
             "byref",
             "byval",
             "call",
             "case",
             "catch",
             "class",
             "const",
             "continue",
             "ctype",
             "declare",
             "delegate",
             "dim",
             "do",
             "downto",
             "each",
             "else",
             "elseif",
             "end",
             "enum",
             "event",
             "exception",
             "exit",
             "extends",
             "false",
             "finally",
             "for",
             "function",
             "global",
             "goto",
             "handles",
             "if",
             "implements",
             "in",
             "inherits",
             "interface",
             "is",
             "isa",
             "lib",
             "loop",
             "me",
             "mod",
             "module",
             "namespace",
             "new",
             "next",
             "nil",
             "not",
             "object",
             "of",
             "optional",
             "or",
             "paramarray",
             "private",
             "property",
             "protected",
             "public",
             "raise",
             "raiseevent",
             "redim",
             "rem",
             "removehandler",
             "return",
             "select",
             "self",
             "shared",
             "soft",
             "static",
             "step",
             "structure",
             "sub",
             "super",
             "then",
             "to",
             "true",
             "try",
             "until",
             "using",
             "var",
             "weakaddressof",
             "wend",
             "while",
             "with",
             "xor",
             // The language's own types: a member of that name does not compile.
             "auto",
             "boolean",
             "cfstringref",
             "color",
             "cstring",
             "int8",
             "int16",
             "int32",
             "ostype",
             "pstring",
             "ptr",
             "single",
             "text",
             "uint8",
             "uint16",
             "uint32",
             "uint64",
             "uinteger",
             "variant",
             "windowptr",
             "wstring",
             // Named by generated code.
             "string",
             "integer",
             "int64",
             "double",
             "currency",
             "date",
             "recordset",
             "sqlitedatabase",
             "sqlitepreparedstatement",
             "chr",
             "strcomp",
         }) {
      words.emplace(word);
    }
    return words;
  }();
  return kWords;
}

// Plain ASCII tests, independent of the locale: bytes of a multi-byte UTF-8 character fail both.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentifierChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

// Returns a reference into the static table, so it stays valid. The fallback is the first entry,
// which is why TEXT must stay at the top.
const TypeEntry& TypeOf(std::string_view typeWord) {
  for (const auto& entry : kTypes) {
    if (TextEquals(typeWord, entry.word)) return entry;
  }
  return kTypes[0];
}

// A DATE column "created" gives "created.SQLDateTime"; other types give the bare name.
std::string BindValue(const std::string& name, std::string_view typeWord) {
  if (TypeOf(typeWord).word == "DATE") return name + ".SQLDateTime";
  return name;
}

// The declared type is searched before the type word is consulted, in any letter case and at any
// position, so "longblob" counts too.
std::string_view BindType(const struct_tabl& column) {
  // SQLite's own rule for a BLOB column; an undeclared type, which it also
  // counts, mostly holds text.
  if (Uppercase(column.declaredType()).find("BLOB") != std::string::npos) return "SQLitePreparedStatement.SQLITE_BLOB";
  return TypeOf(column.fieldType()).bindType;
}

// Must agree with BindValue: a date is bound as its SQL text, so the remembered copy is a String
// as well.
std::string_view LoadedValueType(std::string_view typeWord) {
  const TypeEntry& type = TypeOf(typeWord);
  return type.word == "DATE" ? "String" : type.propertyType;
}

const struct_tabl* KeyColumn(const std::vector<struct_tabl>& fields) {
  for (const auto& field : fields) {
    if (TextEquals(field.primary(), "Y")) return &field;
  }
  return nullptr;
}

// Goes by the "N" mark alone. When a key column exists, a column marked "N" with a key position
// above 1 appears here but not in DataColumns.
std::vector<const struct_tabl*> NonKeyColumns(const std::vector<struct_tabl>& fields) {
  std::vector<const struct_tabl*> columns;
  columns.reserve(fields.size());
  for (const auto& field : fields) {
    if (TextEquals(field.primary(), "N")) columns.push_back(&field);
  }
  return columns;
}

std::vector<const struct_tabl*> KeyColumns(const std::vector<struct_tabl>& fields) {
  std::vector<const struct_tabl*> keys;
  const struct_tabl* key = KeyColumn(fields);
  if (!key) return keys;
  keys.push_back(key);
  for (const auto& field : fields) {
    // The first key column is recognised by its address, so it isn't added twice. The others are
    // found by their position in the key, whatever their mark.
    if (&field != key && field.pk() > 1) keys.push_back(&field);
  }
  // The first entry stays put and only the rest is sorted. Fields a, b, c with positions 3, 1, 2
  // and b marked "Y" are collected as b, a, c and end as b, c, a. The early return above
  // guarantees that begin() + 1 exists.
  std::stable_sort(keys.begin() + 1, keys.end(),
                   [](const struct_tabl* a, const struct_tabl* b) { return a->pk() < b->pk(); });
  return keys;
}

std::vector<const struct_tabl*> DataColumns(const std::vector<struct_tabl>& fields) {
  const std::vector<const struct_tabl*> keys = KeyColumns(fields);
  std::vector<const struct_tabl*> columns;
  columns.reserve(fields.size());
  for (const auto& field : fields) {
    // Compares addresses, which works because KeyColumns points into the same vector. Without a
    // key column the list is empty and every field is data.
    if (std::find(keys.begin(), keys.end(), &field) == keys.end()) columns.push_back(&field);
  }
  return columns;
}

bool KeyIsRowId(const std::vector<struct_tabl>& fields) {
  const struct_tabl* key = KeyColumn(fields);
  return key && key->rowId();  // the table model marks a single key only
}

bool IsReservedWord(std::string_view word) { return ReservedWords().count(Lowercase(word)) > 0; }

// Examples: "order date" becomes "order_date", "2nd" becomes "n2nd", "Date" becomes "Date_" and an
// empty name becomes "n". Different names can end up equal, as "a b" and "a-b" do; telling them
// apart is left to IdentifierTable.
std::string Identifier(std::string_view name) {
  std::string result;
  result.reserve(name.size() + 2);
  for (size_t i = 0; i < name.size();) {
    if (IsIdentifierChar(name[i])) {
      result += name[i++];
    } else {
      // One "_" for a whole UTF-8 character; a byte that starts none counts
      // as one character.
      result += '_';
      // The minimum of 1 keeps the loop moving when the sequence length is 0.
      i += std::max<size_t>(1, Utf8SequenceLength(name, i));
    }
  }
  if (result.empty() || !IsAsciiLetter(result[0])) result.insert(0, "n");
  if (IsReservedWord(result)) result += '_';
  return result;
}

// The given names are marked as they are, without passing through Identifier or a check for
// duplicates.
IdentifierTable::IdentifierTable(std::initializer_list<std::string_view> taken) {
  for (std::string_view name : taken) Mark(name);
}

// Reserved words are tested here too, because a backing prefix or a suffix can form a name that
// Identifier has not seen.
bool IdentifierTable::IsFree(std::string_view identifier) const {
  return mTaken.count(Lowercase(identifier)) == 0 && !IsReservedWord(identifier);
}

void IdentifierTable::Mark(std::string_view identifier) { mTaken.insert(Lowercase(identifier)); }

// Tries the base first, then numbered forms, and marks what it returns. The names "Name", "name"
// and "NAME" give "Name", "name_2" and "NAME_3", since they share one counter. With a prefix, both
// forms must be free: if "mid" is taken, "id" becomes "id_2", backed by "mid_2".
std::string IdentifierTable::Unique(const std::string& base, std::string_view backingPrefix) {
  auto free = [&](const std::string& candidate) {
    return IsFree(candidate) && (backingPrefix.empty() || IsFree(std::string(backingPrefix) + candidate));
  };
  std::string result = base;
  if (!free(result)) {
    // Counting on from the last suffix of this base keeps many equal names linear.
    int64_t& next = mNextSuffix.try_emplace(Lowercase(base), 2).first->second;
    // The counter advances for rejected candidates as well, so a suffix is never tried twice for
    // the same base.
    do {
      result = base + "_" + Str(next++);
    } while (!free(result));
  }
  Mark(result);
  // The backing name is marked too, so a later column of that name has to give way.
  if (!backingPrefix.empty()) Mark(std::string(backingPrefix) + result);
  return result;
}

std::string IdentifierTable::Take(std::string_view name) { return Unique(Identifier(name), ""); }

std::string IdentifierTable::TakeWithBacking(std::string_view name) {
  std::string base = Identifier(name);
  // "e" is free, but its backing field "me" is a reserved word.
  if (IsReservedWord("m" + base)) base += '_';
  return Unique(base, "m");
}

namespace {

// The members, parameters and locals that every generated class has.
IdentifierTable ClassScope() {
  // Seeding these makes a column called "Value" come out as "Value_2", so it can't clash with the
  // local of that name.
  return IdentifierTable(
      {"intDB", "Constructor", "loadData", "SaveData", "lastID", "db", "rs", "sql", "ps", "value", "ret"});
}

std::vector<std::string> TakeColumnNames(IdentifierTable& table, const std::vector<struct_tabl>& fields) {
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const auto& field : fields) {
    // Anything not marked "N" counts as a key here and reserves a backing name as well.
    bool key = !TextEquals(field.primary(), "N");
    names.push_back(key ? table.TakeWithBacking(field.fieldName()) : table.Take(field.fieldName()));
  }
  return names;
}

}  // namespace

std::vector<std::string> MemberNames(const std::vector<struct_tabl>& fields) {
  IdentifierTable table = ClassScope();
  return TakeColumnNames(table, fields);
}

// Uses the same scope and column pass as MemberNames, so both give identical column names. A
// column called "mLoaded" keeps its name and the flag becomes "mLoaded_2".
LoadedNames LoadedMemberNames(const std::vector<struct_tabl>& fields) {
  IdentifierTable table = ClassScope();
  LoadedNames names;
  names.columns = TakeColumnNames(table, fields);
  names.flag = table.Take("mLoaded");
  names.values.reserve(fields.size());
  for (const std::string& column : names.columns) names.values.push_back(table.Take("mLoaded_" + column));
  return names;
}

std::string InLiteral(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  // The result only makes sense between double quotes, since a control character closes the
  // literal and opens it again: a tab becomes " + Chr(9) + ". The cast to unsigned keeps UTF-8
  // bytes from 0x80 up from looking like negative, hence control, characters.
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

// SQL quoting comes first, so that any double quotes it adds are doubled for the literal as well.
std::string SqlNameInLiteral(std::string_view name) { return InLiteral(SqlIdentifier(name)); }

}  // namespace ROVoriZivu::GeneratedCode

#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// Texts of the SQL dump that must read back exactly.

// A create statement on one line: trimmed, ending in ";", line breaks and
// runs of blanks made one blank, no blank after "(" or ",", and double
// quotes dropped around plain names that are no keyword. All of it only
// outside string literals, quoted names and comments, whose text stays as
// stored; a "--" comment becomes a "/* */" comment (or is dropped when it
// holds "*/"), since the line break that ended it is gone; a block comment
// the text never closes is closed. Only the first statement of the text is
// kept (up to a NUL byte and to the ";" that ends it, a trigger's body
// included): the line holds that statement alone, as SQLite read it from
// the schema.
//
// knownNames (lower-case) limits the unquoting to words that name a table,
// column or other object the statement can mean: SQLite also reads a
// double-quoted word that names nothing as a string literal (CHECK (a <>
// "x")), and bare it would no longer load. Without the set every plain
// name is unquoted.
using NameSet = std::unordered_set<std::string>;
std::string NormaliseStatement(std::string_view sql, const NameSet* knownNames = nullptr);

// A text value as an SQL expression that gives back the same bytes: a
// quoted literal ('O''Brien'); text with line breaks keeps the statement on
// one line through replace() with a marker the text does not hold; text
// holding a NUL byte (or every marker) is written as cast(X'..' as text).
void AppendSqlText(std::string& out, std::string_view bytes);
// A BLOB literal: X'00FF'.
void AppendSqlBlob(std::string& out, std::string_view bytes);

#pragma once

#include <string>

#include "framework/db/DatabaseField.h"

// How the SQL dump writes a column's values: by their storage class, so
// that every value reads back with the same class and bytes. The column's
// type word only chooses the look of numbers that it represents exactly
// (four decimals for currency).
enum class SqlColumnKind { Currency, Other };

SqlColumnKind SqlColumnKindOf(const std::string& typeWord);
// NULL, an integer, a REAL that reads back exactly (AppendSqlReal), a text expression
// (AppendSqlText) or an X'..' literal. Raises NilObjectException for a nil
// field.
void AppendSqlValue(std::string& out, const DatabaseField& field, SqlColumnKind kind);

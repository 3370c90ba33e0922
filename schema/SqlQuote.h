#pragma once

#include <string>
#include <string_view>

// Database text is hostile wherever it becomes SQL: every name and value is
// quoted through these.

// False only for a name SQLite reads back as itself when it stands bare: a
// plain identifier (letters, digits and "_", not starting with a digit)
// that is no SQL keyword.
bool NeedsQuoting(std::string_view name);
// Appends text between two `quote` characters, each `quote` inside doubled:
// 'it''s' for a string literal, "a""b" for a name.
void AppendSqlQuoted(std::string& out, std::string_view text, char quote);

// 'text' with every apostrophe doubled.
std::string SqlStringLiteral(std::string_view text);
// "name" with every double quote doubled.
std::string SqlQuotedIdentifier(std::string_view name);
// The name bare unless it needs quoting (NeedsQuoting), else quoted.
std::string SqlIdentifier(std::string_view name);

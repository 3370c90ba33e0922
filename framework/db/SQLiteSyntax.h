#pragma once

#include <string_view>

// Answers about SQL text from SQLite's own parser, so callers quote by the
// same rules the library reads by.

// True for SQLite's keywords (compared ignoring letter case).
bool IsSqlKeyword(std::string_view word);

#pragma once

#include <string>
#include <string_view>

#include "framework/core/LogicGuard.h"

// Database text is hostile wherever it becomes SQL: every name and value is
// quoted through these.

// 'text' with every apostrophe doubled.
std::string SqlStringLiteral(std::string_view text);
// "name" with every double quote doubled.
std::string SqlQuotedIdentifier(std::string_view name);
// The name bare when it is a plain identifier and no SQL keyword, else quoted.
std::string SqlIdentifier(std::string_view name);
// True for SQLite's keywords (compared ignoring letter case).
bool IsSqlKeyword(std::string_view word);

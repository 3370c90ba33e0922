#pragma once

#include <string>
#include <string_view>

#include "framework/db/SQLiteSyntax.h"

// Database text is hostile wherever it becomes SQL: every name and value is
// quoted through these.

// 'text' with every apostrophe doubled.
std::string SqlStringLiteral(std::string_view text);
// "name" with every double quote doubled.
std::string SqlQuotedIdentifier(std::string_view name);
// The name bare when it is a plain identifier and no SQL keyword
// (IsSqlKeyword), else quoted.
std::string SqlIdentifier(std::string_view name);

#pragma once

#include <cstddef>
#include <string_view>

// Answers about SQL text from SQLite's own parser, so callers quote by the
// same rules the library reads by.

// True for SQLite's keywords (compared ignoring letter case).
bool IsSqlKeyword(std::string_view word);

// True when the text, read from the start of a statement up to a ";" that is
// no part of a literal or comment, is one whole statement the way SQLite's
// input reader (sqlite3_complete) splits a script: it ends at the first such
// ";", but in the body of a CREATE TRIGGER only at "END ;". The text is read
// up to a NUL byte.
//
// resumeAt: the length of an earlier text of the same statement that was not
// whole (0 for none); only what follows it is read again, so asking at every
// ";" of a long trigger body takes linear time.
bool IsWholeStatement(std::string_view text, size_t resumeAt = 0);

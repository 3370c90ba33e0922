#pragma once

#include <string_view>

// The REAL that this system's SQLite (3.40) makes of a numeric literal in SQL
// text, such as "-28.678979" or "1.5e-300": its text-to-real conversion, redone
// step for step, since the library does not offer it. That conversion is not
// correctly rounded (about one shortest round-trip decimal in 10,000 reads back
// one bit off), so a dump that must reload exactly asks here what its text will
// become. The text is read as SQLite reads it: an optional sign, digits, an
// optional point and digits, an optional exponent; digits beyond the eighteenth
// or so are ignored, as SQLite ignores them.
double SQLiteRealOfLiteral(std::string_view text);

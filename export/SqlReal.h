#pragma once

#include <string>

// A REAL as SQL text that SQLite reads back to the same 64 bits (its
// text-to-real conversion is not correctly rounded): the shortest
// round-trip decimal where SQLite reads that one right ("0.1", "5.0e-324",
// "-0.0"), else the value rounded to 17, 18 or 19 significant digits; the
// few values below about 1e-290 that no decimal reaches are written as the
// product of two that do ("2.5e-150*4.0e-150"), which SQLite multiplies
// exactly. At least minimumDecimals decimals where the shortest fixed form
// has fewer ("12.5000"). Infinity is "1.0e999" or "-1.0e999"; NaN, which
// SQLite never stores, gives "NaN".
void AppendSqlReal(std::string& out, double value, int minimumDecimals = 0);

#pragma once

#include <string>
#include <utility>
#include <vector>

// Checks that a run did its work: a figure is worth nothing for an output
// that does not load, does not parse or lacks rows. Each check returns an
// empty text when the output holds what it should, else what is wrong.
namespace bench {

// Every table of a database in name order, with its row count.
using TableCounts = std::vector<std::pair<std::string, long long>>;
TableCounts CountRows(const std::string& database);

// An SQL dump loads (with the sqlite3 shell, stopping at the first error)
// and every table of the source has its row count there.
std::string CheckSqlDump(const std::string& sqlite3, const std::string& dump, const TableCounts& expected);
// Our JSON dump parses, and its "Data" holds every table of the source but
// the engine's counters with as many "datavalues" as it has rows.
std::string CheckJsonDump(const std::string& path, const TableCounts& expected);
// sqlite3 -json output holds one array per table with rows, each with the
// table's rows.
std::string CheckJsonArrays(const std::string& path, const TableCounts& expected);
// A workbook has one sheet per table and in each a header row and one row
// per record (every record of the synthetic tables writes a cell).
std::string CheckWorkbook(const std::string& path, const TableCounts& expected);
// The read floor's report: one line per table with its row count.
std::string CheckCounts(const std::string& path, const TableCounts& expected);

}  // namespace bench

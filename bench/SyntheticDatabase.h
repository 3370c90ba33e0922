#pragma once

#include <cstdint>
#include <string>

// Synthetic databases for the benchmarks, generated from a seed: the same
// parameters always give the same rows, so figures from two runs or two
// machines compare the same work.
namespace bench {

struct WideTableOptions {
  int64_t rows = 1000000;
  uint64_t seed = 1;
};

// One wide table "wide" whose columns cover every declared type group the
// exporters tell apart (text, dates, whole numbers, doubles, currency and
// types they treat as other), with NULLs, awkward text (apostrophes, quotes,
// line breaks, non-ASCII) and small BLOBs; plus an index and a view, so the
// SQL dump has every section.
void WriteWideTableDatabase(const std::string& path, const WideTableOptions& options);

struct ManyTablesOptions {
  int tables = 500;
  int columns = 40;  // per table, the key included
  int rowsPerTable = 0;
  uint64_t seed = 1;
};

// Many tables of many columns: the load of the class generator.
void WriteManyTablesDatabase(const std::string& path, const ManyTablesOptions& options);

// Writes the database only when no file of that name exists yet. The name
// should carry every parameter, so a cached file always matches its request.
// Returns true when it generated the file.
bool EnsureWideTableDatabase(const std::string& path, const WideTableOptions& options);
bool EnsureManyTablesDatabase(const std::string& path, const ManyTablesOptions& options);

}  // namespace bench

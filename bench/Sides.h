#pragma once

#include <string>
#include <vector>

// The two sides of every comparison: one of our exports, run by
// vantrel_bench_export as its button runs it, and the tool a user would pick
// instead, both run as processes of their own on the same database file.
namespace bench {

struct Measurement {
  double seconds = 0;      // wall time of the process (all processes, for per-table peers)
  double peakMb = 0;       // peak resident memory (the largest of them)
  double outputMb = 0;     // size of what was written
  double callSeconds = 0;  // ours only: time inside the exporter call
  std::string error;       // empty when the run did its work
};

struct Tools {
  std::string exportRunner;  // vantrel_bench_export
  std::string xlsxFloor;     // vantrel_bench_xlsx_floor
  std::string readFloor;     // vantrel_bench_read_floor
  std::string generator;     // vantrel_bench_gendb
  std::string sqlite3 = "sqlite3";
};

// Paths of the programs built beside the running harness.
Tools LocateTools();
// The kinds the export runner of this build knows.
std::vector<std::string> OurKinds(const Tools& tools);

// Every side writes to output, which the caller checks and removes.
Measurement RunOurs(const Tools& tools, const std::string& kind, const std::string& database,
                    const std::string& output);
// sqlite3 DB .dump > output
Measurement RunSqliteDump(const Tools& tools, const std::string& database, const std::string& output);
// sqlite3 -json DB "select * from t" >> output, one process per table
Measurement RunSqliteJson(const Tools& tools, const std::string& database, const std::vector<std::string>& tables,
                          const std::string& output);
// The libxlsxwriter floor in constant-memory mode.
Measurement RunXlsxFloor(const Tools& tools, const std::string& database, const std::string& output);

// The read floor: every value read, nothing written but the row counts.
Measurement RunReadFloor(const Tools& tools, const std::string& database, const std::string& output);

// name between quote characters, each one inside it doubled (SQL).
std::string Quoted(const std::string& name, char quote);

}  // namespace bench

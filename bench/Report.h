#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Collects the figures of every benchmark as Google Benchmark reports them
// (it also prints its usual lines) and prints the side-by-side table with
// the targets at the end.
namespace bench {

struct Figure {
  double seconds = 0;      // median wall time
  double peakMb = 0;       // largest peak resident memory of the runs
  double outputMb = 0;     // median output size
  double callSeconds = 0;  // median time inside our exporter
  std::string error;
  bool present = false;
};

struct ReportSetup {
  int runs = 3;
  long long rows = 0, smallRows = 0;
  int tables = 0, columns = 0;
  std::vector<std::pair<int, int>> codegenSizes;
  std::string databaseNote;  // what the generated databases hold
  double baselineMb = 0;     // our process with the database open and nothing exported
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the table is often kept in a file.
  SummaryReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  // The comparison table and where each target stands; returns the number of
  // targets missed.
  int PrintSummary(const ReportSetup& setup) const;
  // Benchmark names: export "/" rows "/" side.
  static std::string Name(const std::string& exportKind, long long size, const std::string& side);
  static std::string CodegenName(int tables, int columns);

 private:
  const Figure* Find(const std::string& name) const;
  std::map<std::string, Figure> mFigures;
};

}  // namespace bench

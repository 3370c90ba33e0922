#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/Sides.h"

// The figures of every comparison, round by round, and the table with the
// targets printed at the end. Google Benchmark schedules the rounds (and
// prints its usual lines); the ratios are taken here, round by round.
namespace bench {

// What every export is measured against and the targets it is held to.
struct ExportTargets {
  std::string kind;  // as the export runner names it
  std::string label;
  std::string floorLabel;  // the floor: the same work with nothing in between
  double floorTarget;      // at most this many times the floor's time
  std::string peerLabel;   // the tool a user would pick instead; empty: none
  double peerTarget;
};
const std::vector<ExportTargets>& Exports();
// Every target the summary judges, one line each, for --help.
std::string TargetsText();

// One export at one size: every round runs each side once, one after the
// other, so a ratio of two sides compares runs under the same load.
struct Comparison {
  std::string kind;  // an ExportTargets entry's, or "codegen"
  long long rows = 0;
  int tables = 0, columns = 0;                             // codegen only
  std::vector<std::map<std::string, Measurement>> rounds;  // side ("ours", "floor", "peer") -> run
  std::string error;                                       // the first failed run or check
};

struct ReportSetup {
  int runs = 0;
  std::vector<long long> sizes;  // ascending
  long long sheetRows = 0;       // rows a worksheet holds besides the header
  int tables = 0, columns = 0;
  std::string databaseNote;  // what the generated databases hold
  double baselineMb = 0;     // our process with the database open and nothing exported
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the table is often kept in a file.
  SummaryReporter();
  // The comparison table and where each target stands, at every size;
  // returns the number of targets missed.
  static int PrintSummary(const ReportSetup& setup, const std::vector<const Comparison*>& comparisons);
  // Benchmark names: export "/" rows, and "codegen/" tables "x" columns.
  static std::string Name(const std::string& exportKind, long long size);
  static std::string CodegenName(int tables, int columns);
};

}  // namespace bench

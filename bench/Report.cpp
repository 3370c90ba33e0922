#include "bench/Report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

double Counter(const benchmark::BenchmarkReporter::Run& run, const char* name) {
  auto it = run.counters.find(name);
  return it == run.counters.end() ? 0 : it->second.value;
}

double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  static const double kPerSecond[] = {1e9, 1e6, 1e3, 1};
  return run.GetAdjustedRealTime() / kPerSecond[run.time_unit];
}

std::string Cell(const Figure* figure, double Figure::*field, const char* format) {
  if (!figure) return "n/a";
  if (!figure->error.empty()) return "failed";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, figure->*field);
  return buffer;
}

struct Comparison {
  const char* kind;
  const char* label;
  const char* peer;
  const char* peerLabel;
  double maximumRatio;
};

const Comparison kComparisons[] = {
    {"sql", "SQL dump", "sqlite3", "sqlite3 .dump", 1.5},
    {"json", "JSON dump", "sqlite3", "sqlite3 -json", 1.5},
    {"xlsx", "workbook", "floor", "libxlsxwriter floor", 1.3},
};

constexpr double kMaximumPeakMb = 150;
constexpr double kMaximumGrowth = 0.20;
constexpr double kMaximumCodegenSeconds = 2;
// Per-column time of the largest schema over the smallest: 1 is perfectly
// linear, a quadratic generator gives about the size ratio.
constexpr double kMaximumPerColumnGrowth = 1.5;

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

std::string SummaryReporter::Name(const std::string& exportKind, long long size, const std::string& side) {
  return exportKind + "/" + std::to_string(size) + "/" + side;
}

std::string SummaryReporter::CodegenName(int tables, int columns) {
  return "codegen/" + std::to_string(tables) + "x" + std::to_string(columns) + "/ours";
}

SummaryReporter::SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    Figure& figure = mFigures[run.run_name.function_name];
    figure.present = true;
    if (run.error_occurred) {
      figure.error = run.error_message;
      continue;
    }
    bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (single || median) {
      figure.seconds = Seconds(run);
      figure.outputMb = Counter(run, "out_MB");
      figure.callSeconds = Counter(run, "call_s");
    }
    if (single || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "max"))
      figure.peakMb = Counter(run, "peak_MB");
  }
}

const Figure* SummaryReporter::Find(const std::string& name) const {
  auto it = mFigures.find(name);
  return it == mFigures.end() ? nullptr : &it->second;
}

int SummaryReporter::PrintSummary(const ReportSetup& setup) const {
  int missed = 0;
  auto judge = [&](bool met) {
    if (!met) ++missed;
    return Verdict(met);
  };
  std::printf("\nVantrel against the tools a user would pick instead (median of %d runs each)\n", setup.runs);
  std::printf("%s\n", setup.databaseNote.c_str());
  std::printf("our process with the database open and nothing exported: %.1f MB resident\n\n", setup.baselineMb);

  std::printf("%-10s %9s %8s %8s %6s %7s %9s %9s  %-20s %9s %9s\n", "export", "rows", "ours s", "peer s", "ratio",
              "target", "peak MB", "out MB", "peer", "peak MB", "out MB");
  std::vector<long long> sizes = {setup.rows};
  if (setup.smallRows > 0) sizes.push_back(setup.smallRows);
  for (long long size : sizes) {
    for (const Comparison& c : kComparisons) {
      const Figure* ours = Find(Name(c.kind, size, "ours"));
      const Figure* peer = Find(Name(c.kind, size, c.peer));
      std::string ratio = "n/a";
      if (ours && peer && ours->error.empty() && peer->error.empty() && peer->seconds > 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", ours->seconds / peer->seconds);
        ratio = buffer;
      }
      char target[16];
      std::snprintf(target, sizeof target, "<=%.1f", c.maximumRatio);
      std::printf("%-10s %9lld %8s %8s %6s %7s %9s %9s  %-20s %9s %9s\n", c.label, size,
                  Cell(ours, &Figure::seconds, "%.2f").c_str(), Cell(peer, &Figure::seconds, "%.2f").c_str(),
                  ratio.c_str(), target, Cell(ours, &Figure::peakMb, "%.1f").c_str(),
                  Cell(ours, &Figure::outputMb, "%.1f").c_str(), c.peerLabel,
                  Cell(peer, &Figure::peakMb, "%.1f").c_str(), Cell(peer, &Figure::outputMb, "%.1f").c_str());
    }
  }

  std::printf("\nTargets\n");
  for (const Comparison& c : kComparisons) {
    const Figure* ours = Find(Name(c.kind, setup.rows, "ours"));
    const Figure* peer = Find(Name(c.kind, setup.rows, c.peer));
    if (!ours || !peer) {
      std::printf("  %-10s not measured (%s)\n", c.label,
                  ours ? "the peer did not run" : "our export did not run: not built, or filtered out");
      ++missed;
      continue;
    }
    if (!ours->error.empty() || !peer->error.empty()) {
      std::printf("  %-10s failed: %s\n", c.label, (ours->error.empty() ? peer->error : ours->error).c_str());
      ++missed;
      continue;
    }
    double ratio = ours->seconds / peer->seconds;
    std::printf("  %-10s time %.2f x %s (at most %.1f x): %s\n", c.label, ratio, c.peerLabel, c.maximumRatio,
                judge(ratio <= c.maximumRatio));
    std::printf("  %-10s peak %.1f MB at %lld rows (below %.0f MB): %s\n", "", ours->peakMb, setup.rows, kMaximumPeakMb,
                judge(ours->peakMb < kMaximumPeakMb));
    const Figure* small = setup.smallRows > 0 ? Find(Name(c.kind, setup.smallRows, "ours")) : nullptr;
    if (small && small->error.empty() && small->peakMb > 0) {
      double growth = ours->peakMb / small->peakMb - 1;
      std::printf("  %-10s peak %.1f MB at %lld rows, %+.1f %% at %lld (within %.0f %%): %s\n", "", small->peakMb,
                  setup.smallRows, growth * 100, setup.rows, kMaximumGrowth * 100,
                  judge(std::fabs(growth) <= kMaximumGrowth));
    }
  }

  const Figure* main = Find(CodegenName(setup.tables, setup.columns));
  if (!main) {
    std::printf("  %-10s not measured (the class generator did not run: not built, or filtered out)\n", "generator");
    ++missed;
  } else if (!main->error.empty()) {
    std::printf("  %-10s failed: %s\n", "generator", main->error.c_str());
    ++missed;
  } else {
    std::printf("  %-10s %d tables x %d columns in %.2f s, %.1f MB peak (under %.0f s): %s\n", "generator",
                setup.tables, setup.columns, main->seconds, main->peakMb, kMaximumCodegenSeconds,
                judge(main->seconds < kMaximumCodegenSeconds));
    double fewest = 0, most = 0, fewestRate = 0, mostRate = 0;
    for (auto [tables, columns] : setup.codegenSizes) {
      const Figure* f = Find(CodegenName(tables, columns));
      if (!f || !f->error.empty() || f->callSeconds <= 0) continue;
      double all = static_cast<double>(tables) * columns;
      double rate = f->callSeconds / all * 1000;
      std::printf("  %-10s %5d x %-3d = %6.0f columns: %.3f s in the generator, %.3f ms per 1000 columns\n", "", tables,
                  columns, all, f->callSeconds, rate * 1000);
      if (fewest == 0 || all < fewest) fewest = all, fewestRate = rate;
      if (all > most) most = all, mostRate = rate;
    }
    if (most > fewest && fewestRate > 0) {
      double growth = mostRate / fewestRate;
      std::printf("  %-10s time per column grows %.2f x from %.0f to %.0f columns (linear: at most %.1f x): %s\n", "",
                  growth, fewest, most, kMaximumPerColumnGrowth, judge(growth <= kMaximumPerColumnGrowth));
    }
  }
  std::printf("\n%d target(s) missed\n", missed);
  return missed;
}

}  // namespace bench

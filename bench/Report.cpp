/*
 * Turns the measured rounds into a printed table and a list of targets, each marked met or missed.
 * The list from Exports() drives the help text, the table rows and the verdicts, so a target
 * changed there changes in all three. Figures and RatioTo extract values from the rounds, SpreadOf
 * reduces them to median and range, and PrintSummary judges the results. Its return value is the
 * number of missed targets, in which an expected measurement that is absent or failed counts as a
 * miss.
 */
#include "bench/Report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

constexpr double kMaximumPeakMb = 150;
// Peak memory of one export at every size run, largest less smallest.
constexpr double kMaximumPeakSpreadMb = 2;
constexpr double kMaximumCodegenSeconds = 2;
// Per-column time of the largest schema over the smallest: 1 is perfectly
// linear, a quadratic generator gives about the size ratio.
constexpr double kMaximumPerColumnGrowth = 1.5;

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// When any is false there were no values, and the zeros are placeholders, not measurements. The
// table cells show "-" in that case.
struct Spread {
  double median = 0, min = 0, max = 0;
  bool any = false;
};

// Takes its own copy because it sorts. With an even number of values the median is the mean of the
// middle two: 9, 1, 4, 2 gives 3, with 1 and 9 as the range. Empty input returns early, before
// front() and back() would be undefined.
Spread SpreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  spread.median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  spread.min = values.front();
  spread.max = values.back();
  spread.any = true;
  return spread;
}

// A side's figure in every round that ran it.
std::vector<double> Figures(const Comparison& c, const std::string& side, double Measurement::*field) {
  // Rounds in which the side did not run are skipped, so the result can be shorter than the list
  // of rounds and its positions do not identify a round.
  std::vector<double> values;
  for (const auto& round : c.rounds)
    if (auto it = round.find(side); it != round.end()) values.push_back(it->second.*field);
  return values;
}

// Ours over the other side, round by round: both ran one after the other.
Spread RatioTo(const Comparison& c, const std::string& side) {
  // Dividing within a round lets a slowdown that hits both sides cancel out. It differs from
  // dividing the medians: 4 s over 2 s and 9 s over 3 s give ratios 2 and 3, median 2.5, while the
  // medians 6.5 and 2.5 would give 2.6. Rounds that lack a side, or where the other side's time is
  // zero, are left out.
  std::vector<double> ratios;
  for (const auto& round : c.rounds) {
    auto ours = round.find("ours"), other = round.find(side);
    if (ours != round.end() && other != round.end() && other->second.seconds > 0)
      ratios.push_back(ours->second.seconds / other->second.seconds);
  }
  return SpreadOf(ratios);
}

// The highest round counts, not the median, so one round with a high peak is enough to miss the
// memory target. Without rounds the result is 0, so callers test for rounds first.
double Peak(const Comparison& c) {
  std::vector<double> peaks = Figures(c, "ours", &Measurement::peakMb);
  return peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end());
}

// The format must consume exactly one double. It is only known at run time here, so the compiler
// cannot check it against the argument.
std::string Format(const char* format, double value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string SecondsCell(const Comparison& c, const std::string& side) {
  Spread s = SpreadOf(Figures(c, side, &Measurement::seconds));
  return s.any ? Format("%.2f", s.median) : "-";
}

std::string RatioCell(const Spread& s) {
  if (!s.any) return "-";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f [%.2f-%.2f]", s.median, s.min, s.max);
  return buffer;
}

// Returns the first match as a borrowed pointer, or null when that export was not measured at that
// size. The table skips a null, while the target list counts it as missed.
const Comparison* Find(const std::vector<const Comparison*>& all, const std::string& kind, long long rows) {
  for (const Comparison* c : all)
    if (c->kind == kind && c->rows == rows) return c;
  return nullptr;
}

}  // namespace

// Built on the first call and shared from then on, so references to its entries stay valid. An
// empty peer label means there is no other tool to compare with, and the peer target beside it is
// then not read.
const std::vector<ExportTargets>& Exports() {
  static const std::vector<ExportTargets> exports = {
      {"sql", "SQL dump", "read floor", 2.0, "sqlite3 .dump", 1.5},
      {"json", "JSON dump", "read floor", 2.0, "sqlite3 -json", 1.5},
      {"xlsx", "workbook", "libxlsxwriter floor", 1.05, "", 0},
  };
  return exports;
}

// Formats the same constants and entries that PrintSummary judges by, so the text cannot drift
// from the verdicts. An export without a peer gets no second clause.
std::string TargetsText() {
  std::string text;
  char line[256];
  for (const ExportTargets& ex : Exports()) {
    std::snprintf(line, sizeof line, "  %-10s at most %.2f x the %s", ex.label.c_str(), ex.floorTarget,
                  ex.floorLabel.c_str());
    text += line;
    if (!ex.peerLabel.empty()) {
      std::snprintf(line, sizeof line, ", at most %.2f x %s", ex.peerTarget, ex.peerLabel.c_str());
      text += line;
    }
    text += ";\n";
    std::snprintf(line, sizeof line,
                  "  %-10s peak memory below %.0f MB; highest and lowest peak of the sizes within %.0f MB\n", "",
                  kMaximumPeakMb, kMaximumPeakSpreadMb);
    text += line;
  }
  std::snprintf(line, sizeof line,
                "  %-10s the --tables x --columns schema in under %.0f s; its time per column grows\n"
                "  %-10s at most %.1f x from the fewest columns to the most (--codegen-sizes)\n",
                "generator", kMaximumCodegenSeconds, "", kMaximumPerColumnGrowth);
  text += line;
  return text;
}

// Joins kind and size with a slash: "sql" and 1000 give "sql/1000".
std::string SummaryReporter::Name(const std::string& exportKind, long long size) {
  return exportKind + "/" + std::to_string(size);
}

// Uses the same slash form with both dimensions: 20 tables and 10 columns give "codegen/20x10".
std::string SummaryReporter::CodegenName(int tables, int columns) {
  return "codegen/" + std::to_string(tables) + "x" + std::to_string(columns);
}

// Colour is used only when standard output is a terminal, which keeps escape sequences out of
// files and pipes.
SummaryReporter::SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

int SummaryReporter::PrintSummary(const ReportSetup& setup, const std::vector<const Comparison*>& comparisons) {
  int missed = 0;
  // Calling this is what counts a miss, even where it stands among the arguments of a printf. It
  // must therefore run exactly once per target; a second call for the same one would count it
  // twice.
  auto judge = [&](bool met) {
    if (!met) ++missed;
    return Verdict(met);
  };
  std::printf(
      "\nVantrel against the floors (the same reads or writer calls and nothing else) and the tools a user would "
      "pick instead.\nEach export and size ran %d rounds, each round every side once, one after the other; a ratio "
      "is ours over the other side's time in the same round, shown as the median [min-max] of the rounds.\n",
      setup.runs);
  std::printf("%s\n", setup.databaseNote.c_str());
  std::printf("our process with the database open and nothing exported: %.1f MB resident\n\n", setup.baselineMb);

  // The field widths repeat those of the row format below; both have to change together or the
  // columns shift.
  std::printf("%-10s %9s %7s %8s %-19s %7s %7s %-19s %7s %8s %8s  %s\n", "export", "rows", "ours s", "floor s",
              "x floor [min-max]", "target", "peer s", "x peer [min-max]", "target", "peak MB", "out MB",
              "floor / peer");
  for (const ExportTargets& ex : Exports())
    for (long long size : setup.sizes) {
      const Comparison* c = Find(comparisons, ex.kind, size);
      if (!c) continue;
      bool peer = !ex.peerLabel.empty();
      // The strings behind these c_str() calls are temporaries that live until the whole printf
      // statement ends. Moving one of the pointers into a variable beforehand would leave it
      // dangling.
      std::printf(
          "%-10s %9lld %7s %8s %-19s %7s %7s %-19s %7s %8s %8s  %s%s%s\n", ex.label.c_str(), size,
          SecondsCell(*c, "ours").c_str(), SecondsCell(*c, "floor").c_str(), RatioCell(RatioTo(*c, "floor")).c_str(),
          Format("<=%.2f", ex.floorTarget).c_str(), peer ? SecondsCell(*c, "peer").c_str() : "-",
          peer ? RatioCell(RatioTo(*c, "peer")).c_str() : "-", peer ? Format("<=%.2f", ex.peerTarget).c_str() : "-",
          c->rounds.empty() ? "-" : Format("%.1f", Peak(*c)).c_str(),
          c->rounds.empty() ? "-"
                            : Format("%.1f", SpreadOf(Figures(*c, "ours", &Measurement::outputMb)).median).c_str(),
          ex.floorLabel.c_str(), peer ? " / " : "", ex.peerLabel.c_str());
    }

  std::printf("\nTargets, at every size\n");
  for (const ExportTargets& ex : Exports()) {
    double leastPeak = 0, mostPeak = 0;
    long long leastAt = 0, mostAt = 0;
    int sizesWithPeak = 0;
    for (long long size : setup.sizes) {
      std::string head = ex.label + " " + std::to_string(size) + " rows:";
      const Comparison* c = Find(comparisons, ex.kind, size);
      // This case comes first because a size beyond the worksheet limit is expected to be absent:
      // it is reported but not counted as missed. The two cases after it each count one miss for
      // the whole size, in place of separate ones for time and memory.
      if (ex.kind == "xlsx" && size > setup.sheetRows) {
        std::printf("  %-28s not run: more rows than a worksheet holds\n", head.c_str());
        continue;
      }
      if (c && !c->error.empty()) {
        std::printf("  %-28s failed: %s: %s\n", head.c_str(), c->error.c_str(), judge(false));
        continue;
      }
      if (!c || c->rounds.empty()) {
        std::printf("  %-28s not measured (not built, or filtered out): %s\n", head.c_str(), judge(false));
        continue;
      }
      Spread floor = RatioTo(*c, "floor");
      std::printf("  %-28s %.2f x the %s [%.2f-%.2f] (at most %.2f x): %s\n", head.c_str(), floor.median,
                  ex.floorLabel.c_str(), floor.min, floor.max, ex.floorTarget, judge(floor.median <= ex.floorTarget));
      if (!ex.peerLabel.empty()) {
        Spread peer = RatioTo(*c, "peer");
        std::printf("  %-28s %.2f x %s [%.2f-%.2f] (at most %.2f x): %s\n", "", peer.median, ex.peerLabel.c_str(),
                    peer.min, peer.max, ex.peerTarget, judge(peer.median <= ex.peerTarget));
      }
      double peak = Peak(*c);
      std::printf("  %-28s peak %.1f MB (below %.0f MB): %s\n", "", peak, kMaximumPeakMb, judge(peak < kMaximumPeakMb));
      // The first measured size sets both extremes. The counter is raised in this condition, so
      // the next line recognises the same first size by 1, not 0. Peaks of 40 MB at 1000 rows and
      // 41.5 MB at 10000 end as 1.5 MB apart, within the limit of 2.
      if (sizesWithPeak++ == 0 || peak < leastPeak) leastPeak = peak, leastAt = size;
      if (sizesWithPeak == 1 || peak > mostPeak) mostPeak = peak, mostAt = size;
    }
    // A single size has nothing to be compared with, so no line is printed and no target is
    // judged.
    if (sizesWithPeak > 1)
      std::printf("  %-28s peak from %.1f MB (%lld rows) to %.1f MB (%lld rows): %.1f MB apart (within %.0f MB): %s\n",
                  (ex.label + " memory:").c_str(), leastPeak, leastAt, mostPeak, mostAt, mostPeak - leastPeak,
                  kMaximumPeakSpreadMb, judge(mostPeak - leastPeak <= kMaximumPeakSpreadMb));
  }

  const Comparison* main = nullptr;
  // Only the schema with the configured tables and columns is held to the time limit. The other
  // generator runs serve the growth figure further down.
  for (const Comparison* c : comparisons)
    if (c->kind == "codegen" && c->tables == setup.tables && c->columns == setup.columns) main = c;
  if (main && !main->error.empty()) {
    std::printf("  %-28s failed: %s: %s\n", "generator:", main->error.c_str(), judge(false));
  } else if (!main || main->rounds.empty()) {
    std::printf("  %-28s not measured (the class generator did not run: not built, or filtered out): %s\n",
                "generator:", judge(false));
  } else {
    // The time limit is judged on seconds, while the growth below uses callSeconds, the time
    // printed as spent in the generator.
    double seconds = SpreadOf(Figures(*main, "ours", &Measurement::seconds)).median;
    std::printf("  %-28s %d tables x %d columns in %.2f s, %.1f MB peak (under %.0f s): %s\n",
                "generator:", setup.tables, setup.columns, seconds, Peak(*main), kMaximumCodegenSeconds,
                judge(seconds < kMaximumCodegenSeconds));
    double fewest = 0, most = 0, fewestRate = 0, mostRate = 0;
    for (const Comparison* c : comparisons) {
      if (c->kind != "codegen" || !c->error.empty()) continue;
      Spread call = SpreadOf(Figures(*c, "ours", &Measurement::callSeconds));
      if (!call.any || call.median <= 0) continue;
      double all = static_cast<double>(c->tables) * c->columns;
      // Milliseconds per column: 20 tables of 50 columns in 0.05 s are 1000 columns at 0.05 ms
      // each, printed below as 50 ms per 1000.
      double rate = call.median / all * 1000;
      std::printf("  %-28s %5d x %-3d = %6.0f columns: %.3f s in the generator, %.3f ms per 1000 columns\n", "",
                  c->tables, c->columns, all, call.median, rate * 1000);
      // Zero stands for "not set yet", so the first schema always becomes the smallest. Each
      // extreme carries its own rate along, because the growth compares the smallest with the
      // largest schema, not the lowest with the highest rate.
      if (fewest == 0 || all < fewest) fewest = all, fewestRate = rate;
      if (all > most) most = all, mostRate = rate;
    }
    // Needs two different column totals and a rate to divide by. With 0.05 ms per column at 1000
    // columns and 0.06 ms at 10000 the growth is 1.2, which meets the limit of 1.5.
    if (most > fewest && fewestRate > 0) {
      double growth = mostRate / fewestRate;
      std::printf("  %-28s time per column grows %.2f x from %.0f to %.0f columns (linear: at most %.1f x): %s\n", "",
                  growth, fewest, most, kMaximumPerColumnGrowth, judge(growth <= kMaximumPerColumnGrowth));
    }
  }
  std::printf("\n%d target(s) missed\n", missed);
  return missed;
}

}  // namespace bench

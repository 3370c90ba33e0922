// make bench: generates the synthetic databases (once; they are kept for the
// next run), then runs each of our exports beside its floor (the same reads,
// or the same writer calls, with nothing in between) and the peer a user
// would pick instead, each in a process of its own, in rounds: every round
// runs each side once, one after the other, and checks what each wrote. The
// ratios are taken round by round and printed with the targets, which are
// judged at every size. The options and targets: kUsage, --help.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "bench/OutputCheck.h"
#include "bench/Report.h"
#include "bench/Sides.h"

namespace {

// TargetsText() is printed directly after this, so it ends with the heading of that list. The
// defaults in brackets repeat the ones in Options and have to change with them.
constexpr const char* kUsage =
    "usage: vantrel_bench [OPTION]... [--benchmark_*...]\n"
    "Runs every export beside its floor and its peer, in rounds, and judges the targets.\n"
    "\n"
    "  --rows=N                rows of the largest wide table (1000000)\n"
    "  --small-rows=N          rows of the smallest (100000; 0: none); every power of\n"
    "                          ten between the two is run too, for memory flatness\n"
    "  --runs=N                rounds of every export and size (5)\n"
    "  --tables=N --columns=N  schema of the class generator (500 x 40)\n"
    "  --codegen-sizes=TxC,... further schemas for the linearity check (250x40,1000x40,500x80)\n"
    "  --seed=N                seed of the generated data (1)\n"
    "  --data-dir=DIR          where the databases and outputs go (data/ beside the harness)\n"
    "  --keep-output           keep the files written by the last run of every side\n"
    "  --help                  this text\n"
    "Google Benchmark's --benchmark_* flags are passed on; the rounds of all exports and\n"
    "sizes are interleaved in random order unless\n"
    "--benchmark_enable_random_interleaving=false is given.\n"
    "\n"
    "Targets, each judged at every size run:\n";

struct Options {
  long long rows = 1000000;
  long long smallRows = 100000;
  int runs = 5;
  int tables = 500;
  int columns = 40;
  std::vector<std::pair<int, int>> codegenSizes = {{250, 40}, {1000, 40}, {500, 80}};
  unsigned long long seed = 1;
  std::string dataDir;
  bool keepOutput = false;
};

// "250x40,1000x40" gives {250, 40} and {1000, 40}; an empty text gives no sizes. std::stoi throws
// on a part that does not start with a number, and main reports it.
std::vector<std::pair<int, int>> ParseSizes(const std::string& text) {
  std::vector<std::pair<int, int>> sizes;
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    auto x = item.find('x');
    if (x == std::string::npos) throw std::invalid_argument("size without x: " + item);
    sizes.emplace_back(std::stoi(item.substr(0, x)), std::stoi(item.substr(x + 1)));
  }
  return sizes;
}

// Expects argv after benchmark::Initialize has taken out the library's flags, so whatever is left
// and unknown is an error.
Options ParseOptions(int argc, char** argv) {
  Options options;
  // Taken from the running executable, not from the current directory, so kept databases are found
  // again wherever the harness is started.
  options.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data").string();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto eq = arg.find('=');
    // Without a "=" the key is the whole argument and the value is empty, so a bare --rows fails
    // in std::stoll.
    std::string key = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    if (key == "--rows")
      options.rows = std::stoll(value);
    else if (key == "--small-rows")
      options.smallRows = std::stoll(value);
    else if (key == "--runs")
      options.runs = std::max(1, std::stoi(value));
    else if (key == "--tables")
      options.tables = std::stoi(value);
    else if (key == "--columns")
      options.columns = std::stoi(value);
    else if (key == "--codegen-sizes")
      options.codegenSizes = ParseSizes(value);
    else if (key == "--seed")
      options.seed = std::stoull(value);
    else if (key == "--data-dir")
      options.dataDir = value;
    else if (key == "--keep-output")
      options.keepOutput = true;
    else
      throw std::invalid_argument("unknown option " + arg + " (see --help)");
  }
  return options;
}

// Generated in a process of its own, so the harness stays small: a forked
// child starts with the harness's resident memory counted as its own.
std::string EnsureDatabase(const bench::Tools& tools, const Options& options, const std::string& name,
                           const std::vector<std::string>& generatorArgs) {
  std::string path = options.dataDir + "/" + name;
  // A file of this name is taken as it is, so the name has to carry the settings that shape the
  // data. After a change to the generator the old file must be deleted to get new data.
  if (std::filesystem::exists(path)) return path;
  std::fprintf(stderr, "generating %s ...\n", path.c_str());
  std::vector<std::string> argv = {tools.generator};
  argv.insert(argv.end(), generatorArgs.begin(), generatorArgs.end());
  argv.push_back(path);
  bench::ChildResult run = bench::RunChild(argv);
  if (run.exitCode != 0) throw std::runtime_error("generating " + name + " failed: " + run.capturedErr);
  return path;
}

// One million rows with seed 1 are kept as wide-1000000-seed1.sqlite.
std::string WideDatabase(const bench::Tools& tools, const Options& options, long long rows) {
  return EnsureDatabase(tools, options,
                        "wide-" + std::to_string(rows) + "-seed" + std::to_string(options.seed) + ".sqlite",
                        {"wide", "--rows=" + std::to_string(rows), "--seed=" + std::to_string(options.seed)});
}

std::string SchemaDatabase(const bench::Tools& tools, const Options& options, int tables, int columns) {
  return EnsureDatabase(tools, options,
                        "tables-" + std::to_string(tables) + "x" + std::to_string(columns) + "-seed" +
                            std::to_string(options.seed) + ".sqlite",
                        {"tables", "--tables=" + std::to_string(tables), "--columns=" + std::to_string(columns),
                         "--seed=" + std::to_string(options.seed)});
}

// Reads the file once so the first measured run does not pay for the disk.
void Warm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[65536];
  // The last, partial read still fills part of the buffer and then ends the loop, so the whole
  // file has been read by then.
  while (in.read(buffer, sizeof buffer)) {
  }
}

// Rows a worksheet holds besides the header: the workbook export refuses a
// larger table, so it is not run there.
constexpr long long kSheetRows = 1048575;

// One side of a comparison: its run, where it writes and how that is checked.
struct Side {
  std::string name;  // "ours", "floor" or "peer"
  std::string output;
  std::function<bench::Measurement()> run;
  std::function<std::string()> check;  // empty text: the output holds what it should
};

// Each repetition is one round: every side once, ours between the others, so
// it runs right after or right before each of them; the order turns round
// every other round, so neither of two sides always comes first.
void Register(const std::string& name, int runs, bench::Comparison* comparison, std::vector<Side> sides, bool keep) {
  // The benchmark runs after this call has returned, so the closure copies the sides; comparison
  // stays a pointer and has to outlive the run.
  auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    // Once a side has failed, the remaining rounds of this comparison are skipped with the same
    // message, so rounds holds complete rounds only.
    if (!comparison->error.empty()) {
      state.SkipWithError(comparison->error.c_str());
      return;
    }
    for (auto _ : state) {
      std::vector<Side> order = sides;
      // rounds grows by one per complete round: with three sides, round 0 goes floor, ours, peer
      // and round 1 peer, ours, floor.
      if (comparison->rounds.size() % 2) std::reverse(order.begin(), order.end());
      std::map<std::string, bench::Measurement> round;
      for (const Side& side : order) {
        bench::Measurement m = side.run();
        if (m.error.empty() && side.check) {
          std::string problem = side.check();
          if (!problem.empty()) m.error = "its output " + problem;
        }
        // Comes after the check, which needs the file, and before the error is looked at, so a
        // failed side leaves no file behind either unless keep is set.
        if (!keep) std::filesystem::remove(side.output);
        if (!m.error.empty()) {
          comparison->error = side.name + ": " + m.error;
          break;
        }
        round[side.name] = m;
      }
      if (!comparison->error.empty()) {
        state.SkipWithError(comparison->error.c_str());
        break;
      }
      const bench::Measurement& ours = round.at("ours");
      // Only the time of ours goes to the library; its own clock would also count the other sides
      // and the checks.
      state.SetIterationTime(ours.seconds);
      state.counters["peak_MB"] = ours.peakMb;
      state.counters["out_MB"] = ours.outputMb;
      if (ours.callSeconds > 0) state.counters["call_s"] = ours.callSeconds;
      // A side may be missing (xlsx has no peer, codegen neither floor nor peer), hence find. Ours
      // at 3 s against a floor of 2 s gives x_floor 1.5; below 1 ours is the faster.
      for (const char* other : {"floor", "peer"})
        if (auto it = round.find(other); it != round.end() && it->second.seconds > 0)
          state.counters[std::string("x_") + other] = ours.seconds / it->second.seconds;
      comparison->rounds.push_back(std::move(round));
    }
  });
  // One iteration per repetition makes a repetition exactly one round; without a fixed count the
  // library would repeat the body until its minimum time is reached.
  benchmark->Iterations(1)->Repetitions(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
  if (runs > 1) benchmark->DisplayAggregatesOnly(true);
}

// The sizes run: the smallest, every power of ten between, the largest.
std::vector<long long> Sizes(const Options& options) {
  // rows 5000000 with smallRows 20000 gives 20000, 100000, 1000000 and 5000000. A smallRows of 0,
  // or one not below rows, leaves rows alone. The largest comes last, which main relies on.
  std::vector<long long> sizes;
  if (options.smallRows > 0 && options.smallRows < options.rows) {
    sizes.push_back(options.smallRows);
    for (long long p = 10; p < options.rows; p *= 10)
      if (p > options.smallRows) sizes.push_back(p);
  }
  sizes.push_back(options.rows);
  return sizes;
}

std::string DatabaseNote(const Options& options, const std::vector<long long>& sizes, const std::string& largest) {
  std::string rows;
  for (long long size : sizes) rows += (rows.empty() ? "" : ", ") + std::to_string(size);
  // snprintf cuts a longer note to 511 characters. The file size is in units of 1000000 bytes.
  char note[512];
  std::snprintf(note, sizeof note,
                "databases: table \"wide\" of %s rows (16 columns: every declared type group, NULLs, small "
                "BLOBs; %.0f MB file at %lld rows); %d tables x %d columns for the class generator; seed %llu",
                rows.c_str(), static_cast<double>(std::filesystem::file_size(largest)) / 1e6, options.rows,
                options.tables, options.columns, options.seed);
  return note;
}

}  // namespace

int main(int argc, char** argv) {
  // Looked for before benchmark::Initialize, which would answer --help with the library's usage
  // and exit.
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::printf("%s%s", kUsage, bench::TargetsText().c_str());
      return 0;
    }
  // Rounds of all exports are interleaved by default: on a shared machine
  // the load changes over minutes, and back-to-back rounds of one export
  // would put that change into its figures.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool chosen = false;
  // rfind at position 0 tests for the prefix, so a setting given by the user, true or false, is
  // kept.
  for (char* arg : args) chosen |= std::string(arg).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  // Goes in after the program name. The argument points into interleave, which therefore has to
  // stay unchanged and alive while argv is in use.
  if (!chosen) args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  // Takes the --benchmark_* flags out of argv and lowers argc, which leaves our own options for
  // ParseOptions.
  benchmark::Initialize(&argc, argv);
  try {
    Options options = ParseOptions(argc, argv);
    std::filesystem::create_directories(options.dataDir + "/out");
    bench::Tools tools = bench::LocateTools();
    std::vector<std::string> ourKinds = bench::OurKinds(tools);
    std::set<std::string> ours(ourKinds.begin(), ourKinds.end());
    std::string out = options.dataDir + "/out/";
    bool keep = options.keepOutput;
    std::deque<bench::Comparison> comparisons;  // stable addresses for the benchmarks

    std::vector<long long> sizes = Sizes(options);
    std::string largest;
    for (long long rows : sizes) {
      std::string db = WideDatabase(tools, options, rows);
      // After the loop this is the database of options.rows, as Sizes puts that size last.
      largest = db;
      Warm(db);
      // The checks below are given these counts as what an output should hold; the table names go
      // to the JSON peer.
      bench::TableCounts counts = bench::CountRows(db);
      std::vector<std::string> tables;
      for (const auto& table : counts) tables.push_back(table.first);
      // Makes the check for one SQL dump, used for ours and for the peer. The closures run after
      // this loop has ended, so they copy its locals; only tools is held by reference, as it lives
      // until the try block ends.
      auto sqlLoads = [=, &tools](const std::string& dump) {
        return [=, &tools] { return bench::CheckSqlDump(tools.sqlite3, dump, counts); };
      };
      for (const bench::ExportTargets& ex : bench::Exports()) {
        // 1000000 rows still fit a worksheet, 10000000 do not, so the workbook comparison is
        // dropped at that size.
        if (!ours.count(ex.kind) || (ex.kind == "xlsx" && rows > kSheetRows)) continue;
        const std::string& kind = ex.kind;
        // json at 100000 rows gives json-100000-ours.json, json-100000-floor.txt and
        // json-100000-peer.json, so the sides do not overwrite one another.
        std::string stem = out + kind + "-" + std::to_string(rows) + "-";
        std::string ourOutput = stem + "ours." + kind;
        std::vector<Side> sides;
        if (kind == "xlsx") {
          std::string floorOutput = stem + "floor.xlsx";
          sides.push_back({"floor", floorOutput, [=, &tools] { return bench::RunXlsxFloor(tools, db, floorOutput); },
                           [=] { return bench::CheckWorkbook(floorOutput, counts); }});
        } else {
          std::string floorOutput = stem + "floor.txt";
          sides.push_back({"floor", floorOutput, [=, &tools] { return bench::RunReadFloor(tools, db, floorOutput); },
                           [=] { return bench::CheckCounts(floorOutput, counts); }});
        }
        // Stays empty for any other kind, whose output Register then leaves unchecked.
        std::function<std::string()> ourCheck;
        if (kind == "sql") ourCheck = sqlLoads(ourOutput);
        if (kind == "json") ourCheck = [=] { return bench::CheckJsonDump(ourOutput, counts); };
        if (kind == "xlsx") ourCheck = [=] { return bench::CheckWorkbook(ourOutput, counts); };
        // Pushed after the floor and before the peer, so that ours stays in the middle when
        // Register reverses the order.
        sides.push_back(
            {"ours", ourOutput, [=, &tools] { return bench::RunOurs(tools, kind, db, ourOutput); }, ourCheck});
        std::string peerOutput = stem + "peer." + kind;
        if (kind == "sql")
          sides.push_back({"peer", peerOutput, [=, &tools] { return bench::RunSqliteDump(tools, db, peerOutput); },
                           sqlLoads(peerOutput)});
        if (kind == "json")
          sides.push_back({"peer", peerOutput,
                           [=, &tools] { return bench::RunSqliteJson(tools, db, tables, peerOutput); },
                           [=] { return bench::CheckJsonArrays(peerOutput, counts); }});
        bench::Comparison& comparison = comparisons.emplace_back();
        comparison.kind = kind;
        comparison.rows = rows;
        Register(bench::SummaryReporter::Name(kind, rows), options.runs, &comparison, sides, keep);
      }
    }

    std::vector<std::pair<int, int>> schemas = {{options.tables, options.columns}};
    schemas.insert(schemas.end(), options.codegenSizes.begin(), options.codegenSizes.end());
    if (ours.count("codegen"))
      for (auto [tables, columns] : schemas) {
        std::string db = SchemaDatabase(tools, options, tables, columns);
        std::string output = out + "codegen.xml";
        bench::Comparison& comparison = comparisons.emplace_back();
        comparison.kind = "codegen";
        comparison.tables = tables;
        comparison.columns = columns;
        // Only ours is run, with no check, so these rounds carry no ratios.
        Register(bench::SummaryReporter::CodegenName(tables, columns), options.runs, &comparison,
                 {{"ours", output, [=, &tools] { return bench::RunOurs(tools, "codegen", db, output); }, nullptr}},
                 keep);
      }

    bench::ReportSetup setup;
    setup.runs = options.runs;
    setup.sizes = sizes;
    setup.sheetRows = kSheetRows;
    setup.tables = options.tables;
    setup.columns = options.columns;
    setup.databaseNote = DatabaseNote(options, sizes, largest);
    // A run of kind "idle" supplies the memory baseline of the summary; its output file is not a
    // result and is removed at once.
    bench::Measurement idle = bench::RunOurs(tools, "idle", largest, out + "idle");
    std::filesystem::remove(out + "idle");
    setup.baselineMb = idle.peakMb;

    bench::SummaryReporter reporter;
    // This fills the rounds through the pointers given to Register, so the summary has to come
    // after it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<const bench::Comparison*> all;
    for (const auto& comparison : comparisons) all.push_back(&comparison);
    bench::SummaryReporter::PrintSummary(setup, all);
    benchmark::Shutdown();
  } catch (const std::exception& error) {
    // Bad options and a failed generation end here with exit code 1. A failure that Register
    // records does not: it stays in its Comparison, which is passed to the summary.
    std::fprintf(stderr, "vantrel_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}

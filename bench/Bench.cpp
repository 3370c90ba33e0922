// make bench: generates the synthetic databases (once; they are kept for the
// next run), then runs each of our exports and the peer a user would pick
// instead, each in a process of its own and several times, and prints the
// figures side by side with the targets. Options (besides Google
// Benchmark's --benchmark_* flags):
//   --rows=N          rows of the wide table (1000000)
//   --small-rows=N    rows of the second wide table, for memory growth (100000; 0: none)
//   --runs=N          runs of every side; the median is reported (3)
//   --tables=N --columns=N   schema of the class generator (500 x 40)
//   --codegen-sizes=TxC,...  further schemas for the linearity check
//   --seed=N          seed of the generated data (1)
//   --data-dir=DIR    where the databases and outputs go (beside the harness)
//   --keep-output     keep the files written by the last run of every side
// The runs of all sides are interleaved in random order unless
// --benchmark_enable_random_interleaving=false is given.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "bench/Report.h"
#include "bench/Sides.h"

namespace {

struct Options {
  long long rows = 1000000;
  long long smallRows = 100000;
  int runs = 3;
  int tables = 500;
  int columns = 40;
  std::vector<std::pair<int, int>> codegenSizes = {{250, 40}, {1000, 40}, {500, 80}};
  unsigned long long seed = 1;
  std::string dataDir;
  bool keepOutput = false;
};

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

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.dataDir = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data").string();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto eq = arg.find('=');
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
      throw std::invalid_argument("unknown option " + arg + " (see the head of bench/Bench.cpp)");
  }
  return options;
}

// Generated in a process of its own, so the harness stays small: a forked
// child starts with the harness's resident memory counted as its own.
std::string EnsureDatabase(const bench::Tools& tools, const Options& options, const std::string& name,
                           const std::vector<std::string>& generatorArgs) {
  std::string path = options.dataDir + "/" + name;
  if (std::filesystem::exists(path)) return path;
  std::fprintf(stderr, "generating %s ...\n", path.c_str());
  std::vector<std::string> argv = {tools.generator};
  argv.insert(argv.end(), generatorArgs.begin(), generatorArgs.end());
  argv.push_back(path);
  bench::ChildResult run = bench::RunChild(argv);
  if (run.exitCode != 0) throw std::runtime_error("generating " + name + " failed: " + run.capturedErr);
  return path;
}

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
  while (in.read(buffer, sizeof buffer)) {
  }
}

void Register(const std::string& name, int runs, std::function<bench::Measurement()> side) {
  auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), [side](benchmark::State& state) {
    for (auto _ : state) {
      bench::Measurement m = side();
      if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        break;
      }
      state.SetIterationTime(m.seconds);
      state.counters["peak_MB"] = m.peakMb;
      state.counters["out_MB"] = m.outputMb;
      if (m.callSeconds > 0) state.counters["call_s"] = m.callSeconds;
    }
  });
  benchmark->Iterations(1)->Repetitions(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark->ComputeStatistics("max",
                               [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
  if (runs > 1) benchmark->DisplayAggregatesOnly(true);
}

std::string DatabaseNote(const Options& options, const std::string& wide) {
  char note[512];
  std::snprintf(note, sizeof note,
                "databases: table \"wide\" of %lld rows (16 columns: every declared type group, NULLs, small "
                "BLOBs; %.0f MB file)%s; %d tables x %d columns for the class generator; seed %llu",
                options.rows, static_cast<double>(std::filesystem::file_size(wide)) / 1e6,
                options.smallRows > 0 ? (", and of " + std::to_string(options.smallRows) + " rows").c_str() : "",
                options.tables, options.columns, options.seed);
  return note;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs of all sides are interleaved by default: on a shared machine the
  // load changes over minutes, and back-to-back runs of one side would put
  // that change into the ratio.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool chosen = false;
  for (char* arg : args) chosen |= std::string(arg).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!chosen) args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  try {
    Options options = ParseOptions(argc, argv);
    std::filesystem::create_directories(options.dataDir + "/out");
    bench::Tools tools = bench::LocateTools();
    std::vector<std::string> ourKinds = bench::OurKinds(tools);
    std::set<std::string> ours(ourKinds.begin(), ourKinds.end());
    std::string out = options.dataDir + "/out/";
    bool keep = options.keepOutput;

    std::vector<long long> sizes = {options.rows};
    if (options.smallRows > 0 && options.smallRows != options.rows) sizes.push_back(options.smallRows);
    std::string largest;
    for (long long rows : sizes) {
      std::string db = WideDatabase(tools, options, rows);
      if (largest.empty()) largest = db;
      Warm(db);
      auto add = [&](const std::string& kind, const std::string& peer, const std::string& extension,
                     std::function<bench::Measurement(const std::string&)> runPeer) {
        using R = bench::SummaryReporter;
        if (ours.count(kind))
          Register(R::Name(kind, rows, "ours"), options.runs,
                   [=] { return bench::RunOurs(tools, kind, db, out + kind + "-ours" + extension, keep); });
        Register(R::Name(kind, rows, peer), options.runs, [=] { return runPeer(out + kind + "-" + peer + extension); });
      };
      add("sql", "sqlite3", ".sql", [=](const std::string& o) { return bench::RunSqliteDump(tools, db, o, keep); });
      add("json", "sqlite3", ".json", [=](const std::string& o) { return bench::RunSqliteJson(tools, db, o, keep); });
      add("xlsx", "floor", ".xlsx", [=](const std::string& o) { return bench::RunXlsxFloor(tools, db, o, keep); });
    }

    std::vector<std::pair<int, int>> schemas = {{options.tables, options.columns}};
    schemas.insert(schemas.end(), options.codegenSizes.begin(), options.codegenSizes.end());
    if (ours.count("codegen"))
      for (auto [tables, columns] : schemas) {
        std::string db = SchemaDatabase(tools, options, tables, columns);
        Register(bench::SummaryReporter::CodegenName(tables, columns), options.runs,
                 [=] { return bench::RunOurs(tools, "codegen", db, out + "codegen.xml", keep); });
      }

    bench::ReportSetup setup;
    setup.runs = options.runs;
    setup.rows = options.rows;
    setup.smallRows = sizes.size() > 1 ? options.smallRows : 0;
    setup.tables = options.tables;
    setup.columns = options.columns;
    setup.codegenSizes = schemas;
    setup.databaseNote = DatabaseNote(options, largest);
    bench::Measurement idle = bench::RunOurs(tools, "idle", largest, out + "idle", false);
    setup.baselineMb = idle.peakMb;

    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(setup);
    benchmark::Shutdown();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantrel_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}

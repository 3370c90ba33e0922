/*
 * Runs the programs of a comparison as child processes and turns each ChildResult into a
 * Measurement. The runners differ in the command they build and in how the output file gets
 * filled, then share one step that takes time, memory and file size and decides whether the run
 * counts as failed. A failed run is reported in the error field, not thrown, whereas failing to
 * list the kinds throws.
 */
#include "bench/Sides.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "bench/ChildProcess.h"

namespace bench {

namespace {

// The error_code overload makes a missing file count as 0 instead of throwing, which matters
// because the size is taken before the exit code is looked at. The unit is a million bytes.
double FileMb(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<double>(size) / 1e6;
}

std::string Describe(const ChildResult& run) {
  std::string text = run.exitCode < 0 ? "killed by a signal" : "exit code " + std::to_string(run.exitCode);
  if (!run.capturedErr.empty()) text += ": " + run.capturedErr.substr(0, run.capturedErr.find('\n'));
  return text;
}

// Folds a finished process into the measurement and checks it wrote something.
Measurement Finish(const ChildResult& run, const std::string& output) {
  Measurement m;
  m.seconds = run.seconds;
  m.peakMb = static_cast<double>(run.peakRssKb) / 1024.0;
  m.outputMb = FileMb(output);
  // The exit code goes first, so a crashed run reports its own message even when it also left no
  // file. An existing but empty file passes.
  if (run.exitCode != 0)
    m.error = Describe(run);
  else if (!std::filesystem::exists(output))
    m.error = "no output written";
  return m;
}

}  // namespace

Tools LocateTools() {
  // The link names the running executable, so the tools are found whatever the working directory
  // is. sqlite3 keeps its bare default name.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  Tools tools;
  tools.exportRunner = (self / "vantrel_bench_export").string();
  tools.xlsxFloor = (self / "vantrel_bench_xlsx_floor").string();
  tools.readFloor = (self / "vantrel_bench_read_floor").string();
  tools.generator = (self / "vantrel_bench_gendb").string();
  return tools;
}

std::vector<std::string> OurKinds(const Tools& tools) {
  ChildResult run = RunChild({tools.exportRunner, "--list"});
  if (run.exitCode != 0) throw std::runtime_error("cannot run " + tools.exportRunner + ": " + Describe(run));
  std::vector<std::string> kinds;
  std::istringstream lines(run.capturedOut);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) kinds.push_back(line);
  return kinds;
}

Measurement RunOurs(const Tools& tools, const std::string& kind, const std::string& database,
                    const std::string& output) {
  // A file left by an earlier round would otherwise satisfy the existence check.
  std::filesystem::remove(output);
  ChildResult run = RunChild({tools.exportRunner, kind, database, output});
  Measurement m = Finish(run, output);
  auto at = run.capturedOut.find("call_seconds ");
  // The prefix is 13 characters long, so "call_seconds 1.250000" gives 1.25. Without that line
  // callSeconds stays 0.
  if (at != std::string::npos) m.callSeconds = std::stod(run.capturedOut.substr(at + 13));
  return m;
}

Measurement RunSqliteDump(const Tools& tools, const std::string& database, const std::string& output) {
  return Finish(RunChild({tools.sqlite3, database, ".dump"}, output), output);
}

Measurement RunSqliteJson(const Tools& tools, const std::string& database, const std::vector<std::string>& tables,
                          const std::string& output) {
  // Each table's process appends, so the file has to be gone before the first one. With no tables
  // nothing recreates it, and the result is "no output written".
  std::filesystem::remove(output);
  Measurement total;
  ChildResult last;
  last.exitCode = 0;
  for (const auto& table : tables) {
    ChildResult run = RunChild({tools.sqlite3, "-json", database, "select * from " + Quoted(table, '"')}, output, true);
    // Times add up while memory takes the maximum, as the processes run in turn: 0.2 s at 40 MB
    // and 0.3 s at 60 MB give 0.5 s and 60 MB.
    total.seconds += run.seconds;
    total.peakMb = std::max(total.peakMb, static_cast<double>(run.peakRssKb) / 1024.0);
    if (run.exitCode != 0) {
      last = run;
      break;
    }
  }
  Measurement m = Finish(last, output);
  // Finish saw only the failed run or the blank success, so its time and peak are replaced by the
  // totals.
  m.seconds = total.seconds;
  m.peakMb = total.peakMb;
  return m;
}

Measurement RunXlsxFloor(const Tools& tools, const std::string& database, const std::string& output) {
  std::filesystem::remove(output);
  return Finish(RunChild({tools.xlsxFloor, database, output}), output);
}

Measurement RunReadFloor(const Tools& tools, const std::string& database, const std::string& output) {
  return Finish(RunChild({tools.readFloor, database}, output), output);
}

std::string Quoted(const std::string& name, char quote) {
  std::string out(1, quote);
  for (char c : name) {
    // With a double quote as the quote character, a"b becomes "a""b".
    if (c == quote) out += quote;
    out += c;
  }
  return out + quote;
}

}  // namespace bench

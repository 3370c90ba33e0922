// Writes one synthetic database for the benchmarks:
//   vantrel_bench_gendb wide   [--rows=N] [--seed=N] PATH
//   vantrel_bench_gendb tables [--tables=N] [--columns=N] [--rows=N] [--seed=N] PATH
// The same arguments always give the same data.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "bench/SyntheticDatabase.h"

// Returns 2 for too few arguments and 1 for a bad option, an unknown kind or a failed write.
// Unlike the Ensure functions, the writers called here replace a database already at the path.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s wide|tables [--rows=N] [--tables=N] [--columns=N] [--seed=N] PATH\n", argv[0]);
    return 2;
  }
  // The path is whatever comes last, so options belong between the kind and the path.
  std::string kind = argv[1], path = argv[argc - 1];
  bench::WideTableOptions wide;
  bench::ManyTablesOptions many;
  try {
    for (int i = 2; i < argc - 1; ++i) {
      std::string arg = argv[i];
      auto eq = arg.find('=');
      // "--seed=7" splits into "--seed" and "7". Without an equals sign the value is empty, and
      // the number parsers throw on that.
      std::string key = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
      if (key == "--rows")
        wide.rows = many.rowsPerTable = std::stoll(value);
      else if (key == "--tables")
        many.tables = std::stoi(value);
      else if (key == "--columns")
        many.columns = std::stoi(value);
      else if (key == "--seed")
        wide.seed = many.seed = std::stoull(value);
      else
        throw std::invalid_argument("unknown option " + arg);
    }
    // Options are parsed before the kind is judged, so a bad one stops the program before any file
    // is touched.
    if (kind == "wide")
      bench::WriteWideTableDatabase(path, wide);
    else if (kind == "tables")
      bench::WriteManyTablesDatabase(path, many);
    else
      throw std::invalid_argument("unknown kind " + kind);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantrel_bench_gendb: %s\n", error.what());
    return 1;
  }
  return 0;
}

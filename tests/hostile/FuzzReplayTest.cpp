// Every input of the checked-in fuzz corpus, the inputs that once crashed
// included, run through its harness in the ordinary and the sanitizer build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "fuzz/harness/Harness.h"

namespace {

// Each key does three jobs: it must equal the stem of a file in fuzz/targets, name a directory in
// fuzz/corpus, and serve as a test name, so it may hold only letters, digits and underscores. The
// map is built on first call, so the parameter list below can ask for it at any time.
const std::map<std::string, std::function<void(std::string_view)>>& Harnesses() {
  static const std::map<std::string, std::function<void(std::string_view)>> harnesses = {
      {"db_records", FuzzDatabaseRecords},   {"db_generation", FuzzDatabaseGeneration},
      {"sql_normaliser", FuzzSqlNormaliser}, {"export_sql", FuzzSqlDump},
      {"export_json", FuzzJsonDump},         {"export_workbook", FuzzWorkbookDump},
      {"update_packet", FuzzUpdatePacket},   {"version_to_double", FuzzVersionToDouble},
      {"xml_rendering", FuzzXmlRendering},
  };
  return harnesses;
}

std::string FuzzDir() { return std::string(VANTREL_SOURCE_DIR) + "/fuzz"; }

}  // namespace

TEST(FuzzReplay, EveryTargetHasAHarnessHere) {
  // Catches a fuzz target added without an entry in the map; the stem drops the extension. The
  // reverse case, an entry without a corpus, fails in RunsClean.
  for (const auto& entry : std::filesystem::directory_iterator(FuzzDir() + "/targets"))
    EXPECT_TRUE(Harnesses().count(entry.path().stem())) << entry.path() << " is not replayed";
}

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, RunsClean) {
  const auto& harness = Harnesses().at(GetParam());
  std::filesystem::path corpus = FuzzDir() + "/corpus/" + GetParam();
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    // Binary mode hands the harness the exact bytes, with no line-end translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The harness gets a view of a temporary string that lives only for this call. A throwing
    // input is recorded and the rest still run.
    EXPECT_NO_THROW(harness(bytes.str()));
    ++inputs;
  }
  // Without this count, an empty directory would pass having tested nothing.
  EXPECT_GT(inputs, 0u) << "the corpus is empty";
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, CorpusReplay, testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const auto& [name, harness] : Harnesses()) names.push_back(name);
                           return names;
                         }()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

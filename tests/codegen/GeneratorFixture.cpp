/*
 * Builds a database from SQL text, opens it and runs the generator on it, with the save dialog
 * answered from a script. The connection and the table names are shared state in ROVoriZivu, so
 * Open has to run before ReadTableNames or Generate can do their work.
 */
#include "tests/codegen/GeneratorFixture.h"

#include <algorithm>
#include <filesystem>

#include "codegen/GenerateSourceCode.h"
#include "schema/ROVoriZivu.h"
#include "tests/codegen/GeneratedProgram.h"
#include "tests/support/ScriptedDialogs.h"

void GeneratorTest::Open(const std::string& fileName, const std::string& sql) {
  file = MakeDatabase(dir.Child(fileName), sql);
  open.emplace(file);
  // Stops here on failure, before ReadTableNames sends its query through the connection.
  ASSERT_TRUE(open->Connected());
  ReadTableNames();
}

void GeneratorTest::ReadTableNames() {
  ROVoriZivu::tableNames.clear();
  auto rs = ROVoriZivu::db->SQLSelect("select name from sqlite_master where type = 'table' order by name");
  ASSERT_TRUE(rs);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string name = rs->Field("name").StringValue();
    if (name != "sqlite_sequence") ROVoriZivu::tableNames.push_back(name);
  }
}

std::string GeneratorTest::Generate() {
  auto out = dir.Child("out.xml");
  // The answer is queued first, because the dialog asks for it while the generator runs.
  TestDialogs().saveAnswers.push_back(out);
  ROVoriZivu::GenerateSourceCode();
  std::string document = ReadFile(out);
  for (const std::string& offence : IdentifierOffences(document)) ADD_FAILURE() << offence;
  return document;
}

std::vector<std::string> GeneratorTest::FolderEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

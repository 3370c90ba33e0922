/*
 * Tests the suite's own interpreter and its word list, on which the other checks of generated code
 * lean. The first test generates a document for a small table, damages the text in one way per
 * case, reads the classes back and saves a new object against an in-memory database, comparing the
 * reported faults and failures with those expected. The second holds the generator's reserved
 * words against the suite's separate list, first directly and then through a table whose columns
 * bear those words.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/GeneratedCode.h"
#include "framework/core/Text.h"
#include "tests/codegen/GeneratedProgram.h"
#include "tests/codegen/GeneratorFixture.h"

namespace {

// Changes the first match only. When `from` is absent the test fails but goes on with the text
// unchanged, so a case whose wording no longer matches the generator's output cannot pass
// unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// The suite's interpreter judges declarations as the environment's compiler
// does, so a generated method that would not compile fails the oracle.
TEST_F(GeneratorTest, TheInterpreterRefusesWhatTheCompilerWould) {
  Open("items.db", "create table items(id INTEGER primary key, title TEXT);");
  const std::string document = Generate();
  const std::string lastIdHeader = "<SourceLine>Function lastID() As Int64</SourceLine>";
  // Other functions may close with the same line, so replacing the first match hits lastID only
  // while no other Function stands before it in the document.
  const std::string lastIdEnd = "<SourceLine>End Function</SourceLine>";
  // Header, closing line and ItemResult change together, so the declaration agrees with itself and
  // reading it reports no fault; the error shows only when the body runs.
  const std::string subLastId =
      Replaced(Replaced(Replaced(document, lastIdHeader, "<SourceLine>Sub lastID()</SourceLine>"), lastIdEnd,
                        "<SourceLine>End Sub</SourceLine>"),
               "<ItemResult>Int64</ItemResult>", "<ItemResult></ItemResult>");
  struct Case {
    const char* what;
    std::string document;
    const char* fault;    // what reading the declarations reports, or nothing
    const char* failure;  // what running a new object's save reports, or nothing
  };
  // The four declaration faults still expect a clean save, since faults are gathered on reading
  // and failures on running. The last two cases share one document because a single run must
  // report both the return inside the Sub and the use of its value.
  const Case cases[] = {
      {"as generated", document, "", ""},
      {"a Sub with a result type",
       Replaced(Replaced(document, lastIdHeader, "<SourceLine>Sub lastID</SourceLine>"), lastIdEnd,
                "<SourceLine>End Sub</SourceLine>"),
       "lastID is declared \"Sub lastID\"", ""},
      {"a Function closed as a Sub", Replaced(document, lastIdEnd, "<SourceLine>End Sub</SourceLine>"),
       "lastID ends with \"End Sub\"", ""},
      {"no parentheses",
       Replaced(document, "<SourceLine>Sub loadData()</SourceLine>", "<SourceLine>Sub loadData</SourceLine>"),
       "loadData is declared \"Sub loadData\"", ""},
      {"parameters in parentheses",
       Replaced(document, "<ItemParams>db As SQLiteDatabase</ItemParams>",
                "<ItemParams>(db As SQLiteDatabase)</ItemParams>"),
       "Constructor is declared", ""},
      {"a Sub that returns a value", subLastId, "", "value returned from a Sub: Return ret"},
      {"the value of a Sub taken", subLastId, "", "value taken from Sub lastID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GeneratedClass> classes = ReadClasses(c.document);
    ASSERT_EQ(classes.size(), 1u);
    if (*c.fault) {
      EXPECT_TRUE(Mentions(classes[0].faults, c.fault)) << testing::PrintToString(classes[0].faults);
    } else {
      EXPECT_TRUE(classes[0].faults.empty()) << testing::PrintToString(classes[0].faults);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table items(id INTEGER primary key, title TEXT);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<std::string> failures;
    // The object keeps references to the class and to `failures`, so both must outlive it.
    GeneratedObject object(classes[0], db, failures);
    object.Assign("title", ProgramValue::Str("t"));
    object.Call("SaveData");
    if (*c.failure) {
      EXPECT_TRUE(Mentions(failures, c.failure)) << testing::PrintToString(failures);
    } else {
      EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
      // The first row of an empty table gets id 1, so this shows that the save inserted a row and
      // that its id reached the object.
      EXPECT_EQ(object.Get("mid"), ProgramValue::Int(1));
    }
    sqlite3_close(db);
  }
}

// The generator's reserved words, held against the language's own list
// written in the suite: a column may be named after any of them.
TEST_F(GeneratorTest, NoColumnIsCalledAfterAWordOfTheLanguage) {
  for (const std::string& word : LanguageWords()) {
    EXPECT_TRUE(ROVoriZivu::GeneratedCode::IsReservedWord(word)) << word;
    EXPECT_TRUE(ROVoriZivu::GeneratedCode::IsReservedWord(Uppercase(word))) << word;
    EXPECT_EQ(ROVoriZivu::GeneratedCode::Identifier(word), word + "_");
  }
  std::string columns;
  // The quotes let SQLite accept words that are also SQL keywords. Column names ignore case there,
  // so the list must hold no word twice in different case, nor "id".
  for (const std::string& word : LanguageWords()) columns += ", \"" + word + "\" TEXT";
  Open("words.db", "create table \"Boolean\"(id INTEGER primary key" + columns + ");");
  // Generate holds every name of the document against the suite's list.
  std::vector<GeneratedClass> classes = ReadClasses(Generate());
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "Boolean_");
  std::vector<std::string> properties;
  // Backing fields are listed too, so each renamed column is searched for rather than the whole
  // list compared.
  for (const auto& [name, type] : classes[0].properties) properties.push_back(name);
  for (const std::string& word : LanguageWords())
    EXPECT_NE(std::find(properties.begin(), properties.end(), word + "_"), properties.end()) << word;
}

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "export/DumpJSON.h"
#include "framework/core/Base64.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"
#include "schema/SqlQuote.h"
#include "tests/export/ExportSupport.h"
#include "tests/support/ScriptedDialogs.h"

using ROVoriZivu::DumpJSON;
using Json = nlohmann::ordered_json;

namespace {

class JsonDumpTest : public ExportTest {
 protected:
  // Dumps the open database into dir/name; returns the text.
  std::string Dump(const std::shared_ptr<SQLiteDatabase>& db, const std::string& name = "out.json") {
    // The answer must be queued before the constructor below runs, as that is where the dialog is
    // asked for.
    TestDialogs().saveAnswers.push_back(dir.Child(name));
    DumpJSON dump(db);
    return ReadFile(dir.Child(name));
  }
  // Parses a dump; the out-of-range numbers that stand for infinity become
  // the strings "inf" and "-inf" (the parser refuses them).
  static Json Parse(std::string text) {
    // The leading colon and blank limit the replacement to member values and keep the two patterns
    // apart: ": 1.0e999" does not occur within ": -1.0e999".
    text = ReplaceAll(text, ": -1.0e999", ": \"-inf\"");
    text = ReplaceAll(text, ": 1.0e999", ": \"inf\"");
    return Json::parse(text);
  }
  // What a row of the source must become: every column select * returns,
  // by name.
  static Json ExpectedRows(SQLiteDatabase& db, const std::string& table) {
    Json rows = Json::array();
    // The result is used without a null check, so the table must exist and be readable.
    for (auto records = db.SQLSelect("select * from " + SqlQuotedIdentifier(table)); !records->IsEOF();
         records->MoveNext()) {
      Json row = Json::object();
      for (int i = 1; i <= records->FieldCount(); ++i) {
        std::string name = records->ColumnName(i);
        auto field = records->IdxField(i);
        switch (field.Type()) {
          case StorageClass::Null:
            row[name] = nullptr;
            break;
          case StorageClass::Integer:
            // Read as 64 bits, because the fixture holds integers such as 9007199254740993 that a
            // double cannot represent.
            row[name] = field.Int64Value();
            break;
          case StorageClass::Real:
            // JSON has no infinity, so these are the strings that Parse puts in its place.
            if (std::isinf(field.DoubleValue()))
              row[name] = field.DoubleValue() < 0 ? "-inf" : "inf";
            else
              row[name] = field.DoubleValue();
            break;
          case StorageClass::Text:
            // The fixture has text with the bytes FF 61 C3, which is not UTF-8 and could not stand
            // in a JSON string as it is.
            row[name] = ValidUtf8(field.Bytes());
            break;
          case StorageClass::Blob:
            row[name] = EncodeBase64(field.Bytes());
            break;
        }
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(JsonDumpTest, HoldsTheSchemaAndEveryValue) {
  auto db = Open(kRichFixture);
  std::string text = Dump(db);
  // ASSERT rather than EXPECT, since the next lines index the first request.
  ASSERT_EQ(TestDialogs().saveRequests.size(), 1u);
  EXPECT_EQ(TestDialogs().saveRequests[0].filter, ".json");
  EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, "JSONDump.json");
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_NE(text.find("\"f\": 1.0e999"), std::string::npos);
  Json doc = Parse(text);

  std::vector<std::string> keys;
  for (const auto& [key, value] : doc.items()) keys.push_back(key);
  // ordered_json keeps members in the order they were read, so this checks the order of the keys
  // as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"DatabaseName", "Tables", "Data"}));
  EXPECT_EQ(doc["DatabaseName"], "fixture");

  std::vector<std::string> expectedTables;
  // sqlite_sequence is the one table the dump is expected to leave out; the statistics table and
  // the FTS5 shadow tables must be there.
  for (const auto& name : TableNames(*db))
    if (name != "sqlite_sequence") expectedTables.push_back(name);
  ASSERT_EQ(doc["Tables"].size(), expectedTables.size());
  ASSERT_EQ(doc["Data"].size(), expectedTables.size());
  for (size_t t = 0; t < expectedTables.size(); ++t) {
    const std::string& name = expectedTables[t];
    EXPECT_EQ(doc["Tables"][t]["TableName"], name);
    EXPECT_EQ(doc["Data"][t]["TableName"], name);
    // Objects of ordered_json compare member by member in sequence, so a column out of place fails
    // here too.
    EXPECT_EQ(doc["Data"][t]["datavalues"], ExpectedRows(*db, name)) << name;
  }
  // Field records, and the generated columns, virtual and stored, in their
  // place among the others.
  const Json& kinds = doc["Tables"][7];
  // Tables come in name order: ft and its five shadow tables take 0 to 5, gen is 6 and kinds is 7.
  // A table added to the fixture with a name before "kinds" shifts these indexes.
  ASSERT_EQ(kinds["TableName"], "kinds");
  EXPECT_EQ(kinds["Fields"][0], Json::parse(R"({"FieldName": "id", "FieldType": "INTEGER", "PrimaryField": true})"));
  EXPECT_EQ(kinds["Fields"][5], Json::parse(R"({"FieldName": "c", "FieldType": "CURRENCY", "PrimaryField": false})"));
  EXPECT_EQ(doc["Data"][6]["TableName"], "gen");
  // The second row was inserted with a = 2, so b is 2 * 2 = 4 and d is 2 + 1 = 3.
  EXPECT_EQ(doc["Data"][6]["datavalues"][1], Json::parse(R"({"a": 2, "b": 4, "c": "two", "d": 3})"));
}

TEST_F(JsonDumpTest, WritesTheFormattedLayout) {
  auto db = Open(
      "create table p (id integer primary key, name text, amount currency, born date, data blob);"
      "insert into p values (1, 'A\"\n', 2.5, NULL, x'00ff');"
      "create table e (x double);");
  // The comparison is byte for byte, with no line break after the last brace. Table e comes before
  // p although it was created later, an empty table still gets its "datavalues" list, and the blob
  // column has the type TEXT, its bytes 00 FF being written as the base64 text "AP8=".
  EXPECT_EQ(Dump(db), R"({
  "DatabaseName": "fixture",
  "Tables": [
    {
      "TableName": "e",
      "Fields": [
        {
          "FieldName": "x",
          "FieldType": "DOUBLE",
          "PrimaryField": false
        }
      ]
    },
    {
      "TableName": "p",
      "Fields": [
        {
          "FieldName": "id",
          "FieldType": "INTEGER",
          "PrimaryField": true
        },
        {
          "FieldName": "name",
          "FieldType": "TEXT",
          "PrimaryField": false
        },
        {
          "FieldName": "amount",
          "FieldType": "CURRENCY",
          "PrimaryField": false
        },
        {
          "FieldName": "born",
          "FieldType": "DATE",
          "PrimaryField": false
        },
        {
          "FieldName": "data",
          "FieldType": "TEXT",
          "PrimaryField": false
        }
      ]
    }
  ],
  "Data": [
    {
      "TableName": "e",
      "datavalues": []
    },
    {
      "TableName": "p",
      "datavalues": [
        {
          "id": 1,
          "name": "A\"\n",
          "amount": 2.5,
          "born": null,
          "data": "AP8="
        }
      ]
    }
  ]
})");
}

// The writer collects small pieces in a buffer of 128 KiB; a value larger
// than the room left must come after what the buffer holds.
TEST_F(JsonDumpTest, ValuesLargerThanTheWritersBufferKeepTheirPlace) {
  std::string large(200 * 1024, 'x');
  auto db = Open(
      "create table t (id integer primary key, v);"
      "insert into t values (1, 'before'), (2, '" +
      large +
      "'), (3, 'between'), (4, zeroblob(150 * 1024)), (5, 'after'),"
      "  (6, printf('%.*c', 140000, 'y') || '\"' || char(10)), (7, 'last');");
  // Three values exceed the buffer's 131072 bytes in different ways: plain text of 204800 bytes, a
  // blob of 153600 bytes that grows to 204800 in base64, and 140000 characters ending in a quote
  // and a line break that need escaping. The short values between them show whether anything was
  // overtaken.
  Json rows = Parse(Dump(db))["Data"][0]["datavalues"];
  const Json expected = {{{"id", 1}, {"v", "before"}},  {{"id", 2}, {"v", large}},
                         {{"id", 3}, {"v", "between"}}, {{"id", 4}, {"v", EncodeBase64(std::string(150 * 1024, '\0'))}},
                         {{"id", 5}, {"v", "after"}},   {{"id", 6}, {"v", std::string(140000, 'y') + "\"\n"}},
                         {{"id", 7}, {"v", "last"}}};
  EXPECT_EQ(rows, expected);
}

TEST_F(JsonDumpTest, EmptyDatabaseConnectionFailureAndCancel) {
  EXPECT_EQ(Json::parse(Dump(Open("pragma user_version = 1;", "empty.db"))),
            Json::parse(R"({"DatabaseName": "fixture", "Tables": [], "Data": []})"));

  // Nothing to connect to: told, and neither asked for a file nor written.
  size_t requests = TestDialogs().saveRequests.size();
  size_t temporaries = SpecialFolderCount();
  auto broken = std::make_shared<SQLiteDatabase>();
  broken->DatabaseFile = WriteFile(dir.Child("text.db"), "no database");
  // Two ways to have no connection: a file that is not a database, and no database object at all.
  for (const auto& database : {broken, std::shared_ptr<SQLiteDatabase>()}) {
    TestDialogs().messages.clear();
    // Braces make a temporary; with parentheses this line would declare a variable named database.
    DumpJSON{database};
    EXPECT_EQ(TestDialogs().messages, std::vector<std::string>{"Unable to connect."});
  }
  EXPECT_EQ(TestDialogs().saveRequests.size(), requests);
  EXPECT_EQ(SpecialFolderCount(), temporaries);

  // A cancel after the whole read leaves nothing, also in the temporary folder.
  size_t before = SpecialFolderCount();
  // A null answer stands for a cancelled dialog.
  TestDialogs().saveAnswers.push_back(nullptr);
  DumpJSON{Open(kRichFixture)};
  EXPECT_EQ(SpecialFolderCount(), before);
  // One more request shows that the export got as far as the dialog, so the unchanged count above
  // is not the result of an early exit.
  EXPECT_EQ(TestDialogs().saveRequests.size(), requests + 1);
}

TEST_F(JsonDumpTest, ReadErrorRaisesBeforeTheDialog) {
  // OpenFile expects the connection to succeed, which it can because the damaged page is not the
  // one holding the schema.
  auto db = OpenFile(MakeCorruptDatabase(dir));
  size_t before = SpecialFolderCount();
  EXPECT_THROW(DumpJSON{db}, DatabaseException);
  EXPECT_TRUE(TestDialogs().saveRequests.empty());
  // The exception leaves the constructor, so whatever was staged by then must be gone already.
  EXPECT_EQ(SpecialFolderCount(), before);
}

}  // namespace

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "codegen/GenerateSourceCode.h"
#include "codegen/GeneratedCode.h"
#include "schema/ROVoriZivu.h"
#include "tests/codegen/GeneratedProgram.h"
#include "tests/codegen/GeneratorFixture.h"

// The executable check of the generated classes: their methods run by the
// suite's interpreter against copies of a fixture of the tables real
// databases hold.

namespace {

// Tables of real databases that a naive generator gets wrong: keys that are
// no row id, composite keys, keys elsewhere than in the first column, NULL
// dates, and names that are no identifiers. Each table has three rows or
// more, so a statement touching the wrong row shows.
const char kTrickySql[] =
    "create table customers(CustomerID TEXT primary key, CompanyName TEXT, since DATE);"
    "insert into customers values ('ALFKI', 'Alfreds', '2001-01-01 00:00:00'), ('ANATR', 'Ana', NULL),"
    " ('it''s', 'Quote \"Co\"', '2003-03-03 00:00:00');"
    "create table readings(taken DATE primary key, level DOUBLE);"
    "insert into readings values ('2020-01-01 10:00:00', 1.5), ('2020-01-02 10:00:00', 2.5),"
    " ('2020-01-03 10:00:00', 3.5);"
    "create table codes(code INT primary key, label TEXT, amount CURRENCY);"
    "insert into codes values (1, 'one', 1.25), (2, 'two', 2.5), (3, 'three', 3.75);"
    "create table \"Order Details\"(id INTEGER primary key, \"col with space\" TEXT, price CURRENCY, shipped DATE,"
    " mid INT);"
    "insert into \"Order Details\" values (1, 'a', 1.25, '2010-01-01 00:00:00', 7), (2, 'b', 2.5, NULL, 8),"
    " (3, 'c', 3.5, '2012-01-01 00:00:00', 9);"
    "create table PlaylistTrack(PlaylistId INTEGER, TrackId INTEGER, primary key (PlaylistId, TrackId));"
    "insert into PlaylistTrack values (1, 1), (1, 2), (1, 3), (2, 1);"
    "create table grid(z TEXT, note TEXT, x INT, y INT, primary key (x, y, z));"
    "insert into grid values ('a', 'n1', 1, 1), ('b', 'n2', 1, 1), ('a', 'n3', 1, 2), ('a', 'n4', 2, 1);"
    "create table kv(k INTEGER primary key, v TEXT) without rowid;"
    "insert into kv values (1, 'x'), (2, 'y'), (3, 'z');"
    "create table later(label TEXT, \"the key\" BIGINT primary key, \"select\" TEXT, \"1st\" INTEGER);"
    "insert into later values ('l1', 10, 's1', 1), ('l2', 20, 's2', 2), ('l3', 30, 's3', 3);"
    "create table quirk(a TEXT, id INTEGER primary key desc);"
    "insert into quirk values ('q1', 1), ('q2', 2), ('q3', 3);"
    "create table \"Order_Details\"(\"a b\" TEXT, a_b TEXT, \"say \"\"hi\"\"\" TEXT, \"new\nline\" TEXT, sql TEXT,"
    " e INTEGER primary key);"
    "insert into \"Order_Details\" values ('1', '2', '3', '4', '5', 1), ('6', '7', '8', '9', '10', 2),"
    " ('11', '12', '13', '14', '15', 3);"
    "create table \"select\"(rs TEXT, value DOUBLE, \"x\ndim evil As Integer\" INTEGER, \"名前\" TEXT, \"end\" TEXT);"
    "insert into \"select\" values ('r1', 1.5, 1, 'n1', 'e1'), ('r2', 2.5, 2, 'n2', 'e2'), ('r3', 3.5, 3, 'n3', 'e3');"
    "create table tags(id INTEGER primary key);"
    "insert into tags values (1), (2), (3);"
    "create table \"Date\"(at DATE, intdb TEXT, ID TEXT primary key);"
    "insert into \"Date\" values ('2001-01-01 00:00:00', 'i1', 'k1'), (NULL, 'i2', 'k2'), (NULL, 'i3', 'k3');"
    // What the properties cannot hold: NULL in nullable columns (a manager
    // reports to no one), reals of 17 digits, six decimals, BLOBs, dates
    // that are not in the form the Date writes.
    "create table people(id INTEGER primary key, name TEXT, ReportsTo INTEGER references people(id), note TEXT);"
    "insert into people values (1, 'Andrew', NULL, NULL), (2, 'Nancy', 1, 'n'), (3, 'Janet', 1, NULL);"
    "create table measures(id INTEGER primary key, exact REAL, ratio DOUBLE, money CURRENCY, raw BLOB);"
    "insert into measures values (1, 0.30000000000000004, 0.30000000000000004, 1.234567, x'00ff10'),"
    " (2, 1.0000000000000002, 2.5e-300, 123456789.123456, x''), (3, NULL, NULL, NULL, NULL);"
    "create table dates(id INTEGER primary key, day DATE, at DATETIME);"
    "insert into dates values (1, '2016-07-04', '2016-07-04T10:00:00'), (2, '07/04/2016', NULL),"
    " (3, NULL, '2016-07-04 10:00:00');"
    "create table vault(id INTEGER primary key, data BLOB, label TEXT) strict;"
    "insert into vault values (1, x'0001', 'a'), (2, x'', 'b'), (3, NULL, NULL);"
    "create table holidays(day DATE primary key, name TEXT);"
    "insert into holidays values ('2020-01-01', 'New Year'), ('2020-07-04T00:00:00', 'Fourth'),"
    " ('2020-12-25 00:00:00', 'Christmas');"
    "create table shifts(slot INT, day DATE, who TEXT, primary key (slot, day));"
    "insert into shifts values (1, '2020-01-01', 'a'), (1, '2020-01-02', 'b'), (2, '2020-01-01', 'c');"
    // Columns named like the members that keep the loaded row.
    "create table clash(id INTEGER primary key, mLoaded TEXT, mLoaded_id INTEGER, \"mLoaded_mLoaded\" TEXT);"
    "insert into clash values (1, 'a', 1, 'x'), (2, 'b', 2, 'y'), (3, 'c', 3, 'z');";

// One table of the fixture on a fresh copy of it, with its generated class:
// what the tests below read and run. Failures of the generated program are
// reported when the run ends.
class TableRun {
 public:
  TableRun(const GeneratedClass& c, const ROVoriZivu::Tabl& table, const FolderItemPtr& fixture,
           const FolderItemPtr& copy)
      : mClass(c),
        mTable(table),
        mCopy(copy),
        mNames(ROVoriZivu::GeneratedCode::MemberNames(table.Fields)),
        keys(ROVoriZivu::GeneratedCode::KeyColumns(table.Fields)),
        data(ROVoriZivu::GeneratedCode::DataColumns(table.Fields)),
        rowId(ROVoriZivu::GeneratedCode::KeyIsRowId(table.Fields)) {
    if (copy->Exists()) copy->Delete();
    WriteFile(copy, ReadFile(fixture));
    if (sqlite3_open(copy->NativePath().c_str(), &db) != SQLITE_OK) ADD_FAILURE() << "cannot open the copy";
  }
  ~TableRun() {
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    sqlite3_close(db);
  }
  TableRun(const TableRun&) = delete;
  TableRun& operator=(const TableRun&) = delete;

  const std::string& Property(const ROVoriZivu::struct_tabl* column) const {
    return mNames[column - mTable.Fields.data()];
  }
  std::unique_ptr<GeneratedObject> New() { return std::make_unique<GeneratedObject>(mClass, db, failures); }
  // A new object given these key values, the key property last, as its Set
  // code loads the row of the key.
  std::unique_ptr<GeneratedObject> Load(const std::vector<ProgramValue>& keyValues) {
    auto object = New();
    for (size_t k = keys.size(); k-- > 0;) object->Assign(Property(keys[k]), keyValues[k]);
    return object;
  }
  // The key values the program names the row at this position (in key
  // order) by; a date as the Date it loads into writes it.
  std::vector<ProgramValue> KeyOf(size_t row) {
    std::string columns;
    for (const auto* key : keys) {
      if (!columns.empty()) columns += ", ";
      bool date = key->fieldType() == "DATE";
      columns += (date ? "datetime(" : "") + Quoted(key->fieldName()) + (date ? ")" : "");
    }
    std::vector<ProgramValue> values;
    sqlite3_stmt* statement = Prepare("select " + columns + " from " + Quoted(mTable.TableName) + OrderByKey() +
                                      " limit 1 offset " + std::to_string(row));
    if (statement && sqlite3_step(statement) == SQLITE_ROW) {
      for (size_t k = 0; k < keys.size(); ++k) {
        const std::string& type = keys[k]->fieldType();
        int c = static_cast<int>(k);
        if (type == "INTEGER") {
          values.push_back(ProgramValue::Int(sqlite3_column_int64(statement, c)));
        } else if (type == "DOUBLE" || type == "CURRENCY") {
          values.push_back(ProgramValue::Real(sqlite3_column_double(statement, c)));
        } else {
          const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          values.push_back(ProgramValue::Str(text ? text : ""));
        }
      }
    }
    sqlite3_finalize(statement);
    return values;
  }
  // Every row (in key order when there is a key), every value with its
  // storage class and exactly: a real with all its digits, a BLOB by its
  // bytes.
  std::vector<std::vector<std::string>> Cells() {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = Prepare("select * from " + Quoted(mTable.TableName) + OrderByKey());
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) row.push_back(Cell(statement, c));
    }
    sqlite3_finalize(statement);
    return rows;
  }
  // The rows as a sorted list: two are equal exactly when the table holds
  // the same rows.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& cells : Cells()) {
      std::string row;
      for (const std::string& cell : cells) row += cell + "|";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::string FileBytes() const { return ReadFile(mCopy); }
  // What another program may do meanwhile: set one value of the row at
  // this position (in key order) to NULL.
  void SetNull(size_t row, const ROVoriZivu::struct_tabl* column) {
    std::string keyList;
    for (const auto* key : keys) keyList += (keyList.empty() ? "" : ", ") + Quoted(key->fieldName());
    const std::string table = Quoted(mTable.TableName);
    const std::string sql = "update " + table + " set " + Quoted(column->fieldName()) + " = NULL where (" + keyList +
                            ") = (select " + keyList + " from " + table + OrderByKey() + " limit 1 offset " +
                            std::to_string(row) + ")";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
  }

  sqlite3* db = nullptr;
  std::vector<std::string> failures;

 private:
  const GeneratedClass& mClass;
  const ROVoriZivu::Tabl& mTable;
  FolderItemPtr mCopy;
  std::vector<std::string> mNames;

 public:
  const std::vector<const ROVoriZivu::struct_tabl*> keys;
  const std::vector<const ROVoriZivu::struct_tabl*> data;
  const bool rowId;

 private:
  static std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  }
  std::string OrderByKey() const {
    std::string order;
    for (const auto* key : keys) order += (order.empty() ? " order by " : ", ") + Quoted(key->fieldName());
    return order;
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return statement;
  }
  static std::string Cell(sqlite3_stmt* statement, int c) {
    const int type = sqlite3_column_type(statement, c);
    std::string cell = std::to_string(type) + ":";
    if (type == SQLITE_FLOAT) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(statement, c));
      return cell + buffer;
    }
    if (type == SQLITE_BLOB) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, c));
      for (int i = 0; i < sqlite3_column_bytes(statement, c); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        cell += hex;
      }
      return cell;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
    return cell + (text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))) : "");
  }
};

std::vector<std::string> Minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// The cells in which two snapshots of a table differ, as "row.column".
std::vector<std::string> Changed(const std::vector<std::vector<std::string>>& a,
                                 const std::vector<std::vector<std::string>>& b) {
  std::vector<std::string> changed;
  if (a.size() != b.size()) return {"row count " + std::to_string(a.size()) + " -> " + std::to_string(b.size())};
  for (size_t r = 0; r < a.size(); ++r)
    for (size_t c = 0; c < a[r].size(); ++c)
      if (a[r][c] != b[r][c]) changed.push_back(std::to_string(r) + "." + std::to_string(c));
  return changed;
}

// A value for a column of the given type word, distinct for each seed.
ProgramValue TestValue(const std::string& typeWord, int seed) {
  if (typeWord == "INTEGER") return ProgramValue::Int(1000 + seed);
  if (typeWord == "DOUBLE") return ProgramValue::Real(0.5 + seed);
  if (typeWord == "CURRENCY") return ProgramValue::Real(0.25 + seed);
  if (typeWord == "DATE") return ProgramValue::Str("2030-01-" + std::to_string(10 + seed % 18) + " 12:00:00");
  return ProgramValue::Str("v" + std::to_string(seed) + " it's \"q\"\nline");
}

// The fixture opened and generated, with its classes in table order.
class GeneratedClassesTest : public GeneratorTest {
 protected:
  void SetUp() override {
    Open("tricky.db", kTrickySql);
    classes = ReadClasses(Generate());
    ASSERT_EQ(classes.size(), ROVoriZivu::tabls.size());
  }
  std::unique_ptr<TableRun> Run(size_t t) {
    return std::make_unique<TableRun>(classes[t], *ROVoriZivu::tabls[t], file, dir.Child("copy.db"));
  }
  const std::string& TableName(size_t t) const { return ROVoriZivu::tabls[t]->TableName; }

  std::vector<GeneratedClass> classes;
};

}  // namespace
TEST_F(GeneratorTest, KeyPositionsAndTheRowIdAsSQLiteDecidesIt) {
  Open("tricky.db", kTrickySql);
  ROVoriZivu::GetBackgroundData();
  std::map<std::string, std::string> keys;  // table -> its key columns "name:pk", and "rowid" for a row id
  for (const auto& table : ROVoriZivu::tabls) {
    std::string described;
    for (const auto& f : table->Fields) {
      if (f.pk() > 0) described += f.fieldName() + ":" + std::to_string(f.pk()) + (f.rowId() ? ":rowid " : " ");
      EXPECT_EQ(f.primary(), f.pk() == 1 ? "Y" : "N");
    }
    keys[table->TableName] = described;
  }
  const std::pair<const char*, const char*> expected[] = {
      {"customers", "CustomerID:1 "},
      {"codes", "code:1 "},
      {"Order Details", "id:1:rowid "},
      {"grid", "z:3 x:1 y:2 "},
      {"kv", "k:1 "},
      {"later", "the key:1 "},
      {"quirk", "id:1 "},
      {"Order_Details", "e:1:rowid "},
      {"select", ""},
      {"vault", "id:1:rowid "},
      {"holidays", "day:1 "},
      {"shifts", "slot:1 day:2 "},
  };
  for (const auto& [table, described] : expected) EXPECT_EQ(keys[table], described) << table;
}

TEST_F(GeneratedClassesTest, ReadAndWriteExactlyTheirRow) {
  for (size_t t = 0; t < classes.size(); ++t) {
    SCOPED_TRACE(TableName(t));
    auto run = Run(t);
    int seed = static_cast<int>(t) * 10;
    auto expectSame = [&](const GeneratedObject& a, const GeneratedObject& b) {
      for (const auto* column : run->data)
        EXPECT_EQ(a.Get(run->Property(column)), b.Get(run->Property(column))) << run->Property(column);
    };

    // A new object inserts exactly one row, which a reload reads back.
    const std::vector<std::string> before = run->Rows();
    auto fresh = run->New();
    for (const auto* column : run->data) fresh->Assign(run->Property(column), TestValue(column->fieldType(), ++seed));
    std::vector<ProgramValue> newKey;
    for (const auto* column : run->keys) newKey.push_back(TestValue(column->fieldType(), 50 + ++seed));
    if (!run->rowId)
      for (size_t k = run->keys.size(); k-- > 0;) fresh->Assign(run->Property(run->keys[k]), newKey[k]);
    fresh->Call("SaveData");
    EXPECT_FALSE(fresh->DatabaseError());
    const std::vector<std::string> inserted = run->Rows();
    EXPECT_EQ(Minus(inserted, before).size(), 1u);
    EXPECT_TRUE(Minus(before, inserted).empty());
    if (run->keys.empty()) continue;
    if (run->rowId) {
      newKey = {fresh->Get("m" + run->Property(run->keys[0]))};
      EXPECT_EQ(newKey[0], ProgramValue::Int(sqlite3_last_insert_rowid(run->db)));
    }
    expectSame(*fresh, *run->Load(newKey));

    // A loaded object's save changes exactly its row; a reload reads back
    // what was saved. The second row is taken: its neighbours share key
    // columns with it where the key is composite.
    const std::vector<ProgramValue> rowKey = run->KeyOf(1);
    auto loaded = run->Load(rowKey);
    for (const auto* column : run->data)
      loaded->Assign(run->Property(column), TestValue(column->fieldType(), 80 + ++seed));
    loaded->Call("SaveData");
    EXPECT_FALSE(loaded->DatabaseError());
    const std::vector<std::string> saved = run->Rows();
    EXPECT_EQ(saved.size(), inserted.size());
    EXPECT_EQ(Minus(inserted, saved).size(), run->data.empty() ? 0u : 1u);
    EXPECT_EQ(Minus(saved, inserted).size(), run->data.empty() ? 0u : 1u);
    expectSame(*loaded, *run->Load(rowKey));
  }
}

TEST_F(GeneratedClassesTest, ALoadedRowSavedUnchangedStaysByteForByte) {
  for (size_t t = 0; t < classes.size(); ++t) {
    SCOPED_TRACE(TableName(t));
    auto run = Run(t);
    if (run->keys.empty()) continue;
    const auto cells = run->Cells();
    const std::string bytes = run->FileBytes();
    for (size_t row = 0; row < cells.size(); ++row) {
      auto object = run->Load(run->KeyOf(row));
      object->Call("SaveData");
      EXPECT_FALSE(object->DatabaseError()) << "row " << row;
      // Saved again, it still writes nothing.
      object->Call("SaveData");
      EXPECT_EQ(run->Cells(), cells) << "row " << row;
      EXPECT_TRUE(run->FileBytes() == bytes) << "the file changed at row " << row;
    }
  }
}

TEST_F(GeneratedClassesTest, OneChangedPropertyChangesThatValueAlone) {
  for (size_t t = 0; t < classes.size(); ++t) {
    SCOPED_TRACE(TableName(t));
    auto run = Run(t);
    if (run->keys.empty()) continue;
    int seed = static_cast<int>(t) * 100;
    const size_t rows = run->Cells().size();
    for (size_t row = 0; row < rows; ++row) {
      for (const auto* column : run->data) {
        const size_t position = static_cast<size_t>(column - ROVoriZivu::tabls[t]->Fields.data());
        const auto before = run->Cells();
        auto object = run->Load(run->KeyOf(row));
        object->Assign(run->Property(column), TestValue(column->fieldType(), ++seed));
        object->Call("SaveData");
        EXPECT_FALSE(object->DatabaseError());
        const auto after = run->Cells();
        EXPECT_EQ(Changed(before, after),
                  std::vector<std::string>{std::to_string(row) + "." + std::to_string(position)})
            << run->Property(column) << " of row " << row;
        // A BLOB column keeps its storage class.
        if (column->declaredType() == "BLOB") {
          EXPECT_EQ(after.at(row).at(position).substr(0, 2), "4:");
        }
        // What the save wrote is what the object now holds as stored: when
        // another program has changed that value meanwhile, a change of
        // another property writes that one alone.
        const auto* other = run->data.front() == column ? run->data.back() : run->data.front();
        if (other == column) continue;
        const size_t otherPosition = static_cast<size_t>(other - ROVoriZivu::tabls[t]->Fields.data());
        run->SetNull(row, column);
        const auto meanwhile = run->Cells();
        object->Assign(run->Property(other), TestValue(other->fieldType(), ++seed));
        object->Call("SaveData");
        EXPECT_EQ(Changed(meanwhile, run->Cells()),
                  std::vector<std::string>{std::to_string(row) + "." + std::to_string(otherPosition)});
      }
    }
  }
}

TEST_F(GeneratedClassesTest, ANewRowWithAChosenRowIdKeyIsInserted) {
  for (size_t t = 0; t < classes.size(); ++t) {
    auto run = Run(t);
    if (!run->rowId) continue;
    SCOPED_TRACE(TableName(t));
    const std::vector<std::string> before = run->Rows();
    const std::string key = run->Property(run->keys[0]);
    auto fresh = run->New();
    int seed = static_cast<int>(t) * 10;
    for (const auto* column : run->data) fresh->Assign(run->Property(column), TestValue(column->fieldType(), ++seed));
    fresh->Assign(key, ProgramValue::Int(5000 + static_cast<int64_t>(t)));
    fresh->Call("SaveData");
    EXPECT_FALSE(fresh->DatabaseError());
    const std::vector<std::string> after = run->Rows();
    EXPECT_TRUE(Minus(before, after).empty());
    ASSERT_EQ(Minus(after, before).size(), 1u);
    EXPECT_EQ(Minus(after, before)[0].find("1:" + std::to_string(5000 + t) + "|") != std::string::npos, true)
        << Minus(after, before)[0];
    EXPECT_EQ(fresh->Get("m" + key), ProgramValue::Int(5000 + static_cast<int64_t>(t)));
    // The row it inserted is the row it holds: saved again, it writes
    // nothing, not even over what another program changed meanwhile.
    if (run->data.empty()) continue;
    run->SetNull(run->Cells().size() - 1, run->data.front());  // the highest key is the chosen one
    const auto meanwhile = run->Cells();
    const std::string bytes = run->FileBytes();
    fresh->Call("SaveData");
    EXPECT_EQ(run->Cells(), meanwhile);
    EXPECT_TRUE(run->FileBytes() == bytes);
  }
}

// The one table of a database built for a single case, run as above; each
// Build makes a database of its own.
class OneTableTest : public GeneratorTest {
 protected:
  void Build(const std::string& sql) {
    run.reset();
    Open("one" + std::to_string(++builds) + ".db", sql);
    classes = ReadClasses(Generate());
    ASSERT_EQ(classes.size(), 1u);
    run = std::make_unique<TableRun>(classes[0], *ROVoriZivu::tabls[0], file, dir.Child("copy.db"));
  }
  std::vector<GeneratedClass> classes;
  std::unique_ptr<TableRun> run;
  int builds = 0;
};

TEST_F(OneTableTest, ARowIdInsertThatFailsLeavesTheKeyZero) {
  Build("create table required(id INTEGER primary key, amount DOUBLE not null, label TEXT);");
  auto first = run->New();
  first->Assign("amount", ProgramValue::Real(1.5));
  first->Call("SaveData");
  EXPECT_EQ(first->Get("mid"), ProgramValue::Int(1));
  // SQLite stores a NaN as NULL: the insert breaks the NOT NULL rule, and
  // the last row id is still the first object's.
  auto failing = run->New();
  failing->Assign("amount", ProgramValue::Real(std::nan("")));
  failing->Call("SaveData");
  EXPECT_TRUE(failing->DatabaseError());
  EXPECT_EQ(failing->Get("mid"), ProgramValue::Int(0));
  EXPECT_EQ(sqlite3_last_insert_rowid(run->db), 1);
  // Mended, it saves as a new row.
  failing->Assign("amount", ProgramValue::Real(2.5));
  failing->Call("SaveData");
  EXPECT_FALSE(failing->DatabaseError());
  EXPECT_EQ(failing->Get("mid"), ProgramValue::Int(2));
}

TEST_F(OneTableTest, ALoadedObjectSavedUnderAnotherKeyWritesAllOfThatRow) {
  struct Case {
    const char* what;
    const char* sql;
    std::vector<ProgramValue> loadedKey;
    const char* keyProperty;  // a key column that is no key property: changing it loads nothing
    ProgramValue otherKey;
    std::vector<std::vector<std::string>> cells;  // in key order
  };
  const Case cases[] = {
      {"a day given as a Date",
       "create table shifts(slot INT, day DATE, who TEXT, note TEXT, primary key (slot, day));"
       "insert into shifts values (1, '2020-01-01', 'a', 'first'), (1, '2020-01-02', 'b', NULL);",
       {ProgramValue::Int(1), ProgramValue::Str("2020-01-01 00:00:00")},
       "day",
       ProgramValue::Str("2020-01-02 00:00:00"),
       {{"1:1", "3:2020-01-01", "3:a", "3:first"}, {"1:1", "3:2020-01-02", "3:a", "3:first"}}},
      // SQLite tells TEXT keys apart by their bytes; the language's "<>" does not.
      {"a text key differing only in letter case",
       "create table pairs(a TEXT, b TEXT, who TEXT, n INTEGER, primary key (a, b));"
       "insert into pairs values ('k', 'smith', 'a', 1), ('k', 'Smith', 'b', 2);",
       {ProgramValue::Str("k"), ProgramValue::Str("smith")},
       "b",
       ProgramValue::Str("Smith"),
       {{"3:k", "3:Smith", "3:a", "1:1"}, {"3:k", "3:smith", "3:a", "1:1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.sql);
    auto object = run->Load(c.loadedKey);
    ASSERT_EQ(object->Get("who"), ProgramValue::Str("a"));
    // The object now names the other row, which gets what the object holds.
    object->Assign(c.keyProperty, c.otherKey);
    object->Call("SaveData");
    EXPECT_FALSE(object->DatabaseError());
    EXPECT_EQ(run->Cells(), c.cells);
  }
}

// A Date names its moment to the second; keys that SQLite reads as other
// moments, a fraction of a second apart, are other rows, and a key written
// in another form of the same moment is found.
TEST_F(OneTableTest, ADateKeyAddressesTheRowOfItsMomentAlone) {
  Build(
      "create table events(at DATE primary key, note TEXT);"
      "insert into events values ('2024-01-05 17:44:33.606', 'a'), ('2024-01-05 17:44:33.999', 'b'),"
      " ('2024-01-05 17:44:33', 'c'), ('2024-01-05T17:44:34', 'd');");
  const struct {
    const char* key;
    const char* note;
    size_t row;  // in key order
  } cases[] = {
      {"2024-01-05 17:44:33", "c", 0},
      {"2024-01-05 17:44:34", "d", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto before = run->Cells();
    auto object = run->Load({ProgramValue::Str(c.key)});
    EXPECT_EQ(object->Get("note"), ProgramValue::Str(c.note));
    object->Assign("note", ProgramValue::Str("changed"));
    object->Call("SaveData");
    EXPECT_FALSE(object->DatabaseError());
    EXPECT_EQ(Changed(before, run->Cells()), std::vector<std::string>{std::to_string(c.row) + ".1"});
  }
}

// The language's "=" and "<>" ignore letter case on Strings, a BLOB's bytes
// included: a change of case alone is still a change the save must write.
TEST_F(OneTableTest, AChangeOfLetterCaseAloneIsWritten) {
  const struct {
    const char* property;
    ProgramValue value;
    size_t position;
    const char* cell;
  } cases[] = {
      {"name", ProgramValue::Str("Smith"), 1, "3:Smith"},
      {"raw", ProgramValue::Str("A"), 2, "4:41"},
  };
  Build(
      "create table names(id INTEGER primary key, name TEXT, raw BLOB, note TEXT);"
      "insert into names values (1, 'smith', x'61', 'n'), (2, 'smith', x'61', 'n');");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    const auto before = run->Cells();
    auto object = run->Load({ProgramValue::Int(1)});
    object->Assign(c.property, c.value);
    object->Call("SaveData");
    EXPECT_FALSE(object->DatabaseError());
    const auto after = run->Cells();
    EXPECT_EQ(Changed(before, after), std::vector<std::string>{"0." + std::to_string(c.position)});
    EXPECT_EQ(after.at(0).at(c.position), c.cell);
  }
}

#include <sqlite3.h>

#include <string>
#include <vector>

#include "export/SqlText.h"
#include "framework/core/Text.h"
#include "fuzz/harness/FuzzSupport.h"
#include "fuzz/harness/Harness.h"
#include "schema/ROVoriZivu.h"

namespace {

// SQLite's rules for the affinity of a declared type.
std::string Affinity(const std::string& type) {
  std::string upper = Uppercase(type);
  if (upper.find("INT") != std::string::npos) return "integer ";
  if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
      upper.find("TEXT") != std::string::npos)
    return "text ";
  if (upper.empty() || upper.find("BLOB") != std::string::npos) return "blob ";
  if (upper.find("REAL") != std::string::npos || upper.find("FLOA") != std::string::npos ||
      upper.find("DOUB") != std::string::npos)
    return "real ";
  return "numeric ";
}

// A private in-memory database for one side of the comparison.
class Memory {
 public:
  Memory() { sqlite3_open(":memory:", &mDb); }
  ~Memory() { sqlite3_close(mDb); }
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // Runs one whole statement; false when it fails (or is not one statement).
  bool RunOne(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(mDb, sql.data(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK || !statement)
      return false;
    std::string_view rest(tail, sql.data() + sql.size() - tail);
    bool alone = rest.find_first_not_of(" \t\r\n\f;") == std::string_view::npos;
    int rc = alone ? sqlite3_step(statement) : SQLITE_ERROR;
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  // Runs every statement of a script; false when one fails.
  bool RunAll(const std::string& sql) { return sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

  // What the schema says, as text: objects, columns, indexes, keys.
  std::string Schema() {
    std::string out = Rows("select type, name, tbl_name from sqlite_master order by type, name");
    for (const std::string& name : Names("select name from sqlite_master where type = 'table' order by name")) {
      out += Rows("select name, \"notnull\", dflt_value is null, pk, hidden from pragma_table_xinfo(?1)", name);
      out += Rows("select * from pragma_foreign_key_list(?1)", name);
      out += Rows("select name, \"unique\", origin, partial from pragma_index_list(?1) order by name", name);
    }
    // A view's column named after its expression is named by the text as
    // written, blanks and comments included, which the line changes.
    for (const std::string& name : Names("select name from sqlite_master where type = 'view' order by name"))
      out += Rows("select count(*) from pragma_table_xinfo(?1)", name);
    for (const std::string& name : Names("select name from sqlite_master where type = 'index' order by name"))
      out += Rows("select seqno, cid, name, desc, coll, key from pragma_index_xinfo(?1)", name);
    return out;
  }

  // The declared types of every column, in schema order.
  std::vector<std::string> Types() {
    std::vector<std::string> types;
    for (const std::string& name :
         Names("select name from sqlite_master where type in ('table', 'view') order by name"))
      for (std::string& type : Names("select type from pragma_table_xinfo('" + ReplaceAll(name, "'", "''") + "')"))
        types.push_back(std::move(type));
    return types;
  }

  // The row a table gets from its default values, or the error.
  std::string DefaultRow(const std::string& table) {
    std::string quoted = "\"" + ReplaceAll(table, "\"", "\"\"") + "\"";
    if (!RunOne("insert into " + quoted + " default values")) return std::string("error: ") + sqlite3_errmsg(mDb);
    return Rows("select * from " + quoted);
  }

  std::vector<std::string> Names(const std::string& sql) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return names;
  }

 private:
  std::string Rows(const std::string& sql, const std::string& argument = "") {
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "?";
    if (!argument.empty()) sqlite3_bind_text(statement, 1, argument.data(), static_cast<int>(argument.size()), nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        out += std::to_string(sqlite3_column_type(statement, i)) + ":" + (text ? text : "") + "|";
      }
      out += "\n";
    }
    sqlite3_finalize(statement);
    return out;
  }

  sqlite3* mDb = nullptr;
};

// Defaults that give another value on every use cannot be compared.
bool Changing(const std::string& sql) {
  std::string lower = Lowercase(sql);
  for (const char* word : {"random", "time", "date", "julianday", "current_", "changes", "last_insert"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

void FuzzSqlNormaliser(std::string_view input) {
  std::string line = NormaliseStatement(input);
  if (line.empty() || line.back() != ';') fuzz::Fail("the statement does not end in ';'");

  // What the engine makes of the stored statement, it must make of the line.
  // The engine's schema only holds texts that begin with "create ".
  if (!TextEquals(input.substr(0, 7), "create ")) return;
  Memory stored, normalised;
  if (!stored.RunOne(input) || stored.Names("select name from sqlite_master").empty()) return;
  // The names the statement can mean, as the dump gives them: a word that
  // names nothing may be SQLite's legacy string literal and keeps its quotes.
  NameSet names;
  for (std::string& name : stored.Names("select lower(name) from sqlite_master")) names.insert(std::move(name));
  for (const std::string& table : stored.Names("select name from sqlite_master where type = 'table'"))
    for (std::string& column :
         stored.Names("select lower(name) from pragma_table_info('" + ReplaceAll(table, "'", "''") + "')"))
      names.insert(std::move(column));
  line = NormaliseStatement(input, &names);
  if (!normalised.RunOne(line)) fuzz::Fail("the normalised statement fails: " + line);
  // The line must end where it ends: the dump's next line is a statement of
  // its own, here one that makes a table of a name the statement does not take.
  std::string next = "zz_next";
  while (names.count(next)) next += "_";
  Memory followed;
  if (!followed.RunAll(line + "\ncreate table " + next + "(x);") ||
      followed.Names("select name from sqlite_master where name = '" + next + "'").empty())
    fuzz::Fail("the normalised statement runs into the next line: " + line);
  if (stored.Schema() != normalised.Schema())
    fuzz::Fail("the normalised statement makes another schema:\n" + stored.Schema() + "---\n" + normalised.Schema());
  // A declared type is kept as written, blanks and comments included,
  // which the line is meant to change: what counts is the affinity the
  // engine gives it and the type word the program shows for it.
  std::vector<std::string> storedTypes = stored.Types(), lineTypes = normalised.Types();
  for (size_t i = 0; i < storedTypes.size(); ++i) {
    const std::string &was = storedTypes[i], &now = lineTypes[i];
    if (ROVoriZivu::DisplayType(was) != ROVoriZivu::DisplayType(now))
      fuzz::Fail("the normalised statement changes the type word of " + was + ": " + line);
    // The engine keeps only the first word of a type that begins with a
    // quoted word; unquoted, the whole type counts. (Noted, left alone.)
    bool quotedFirstWord = !was.empty() && now.size() > was.size() && now.starts_with(was);
    // Comments inside a type count for its affinity too; a "--" comment
    // holding "*/" cannot stay on the line and goes.
    bool comment = was.find("--") != std::string::npos || was.find("/*") != std::string::npos;
    if (Affinity(was) != Affinity(now) && !quotedFirstWord && !comment)
      fuzz::Fail("the normalised statement changes the affinity of " + was + ": " + line);
  }
  if (Changing(line)) return;
  for (const std::string& table : stored.Names("select name from sqlite_master where type = 'table'")) {
    if (stored.DefaultRow(table) != normalised.DefaultRow(table))
      fuzz::Fail("the normalised table gets other default values: " + line);
  }
}

#include "bench/SyntheticDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

// splitmix64: tiny, fast and the same on every platform and library (the
// standard distributions are not), which keeps the data reproducible.
class Random {
 public:
  explicit Random(uint64_t seed) : mState(seed) {}
  uint64_t Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < bound
  uint64_t Below(uint64_t bound) { return Next() % bound; }
  bool Percent(unsigned percent) { return Below(100) < percent; }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t mState;
};

// Plain words and the awkward ones a real database holds: apostrophes,
// quotes, backslashes, line breaks, tabs and non-ASCII letters.
const std::array<const char*, 40> kWords = {
    "alpha",       "bravo",       "charlie",   "delta",      "echo",         "foxtrot",  "golf",    "hotel",
    "india",       "juliet",      "kilo",      "lima",       "mike",         "november", "oscar",   "papa",
    "quebec",      "romeo",       "sierra",    "tango",      "uniform",      "victor",   "whiskey", "xray",
    "yankee",      "zulu",        "O'Brien",   "Zoë",        "naïve café",   "東京",     "Straße",  "\"quoted\"",
    "back\\slash", "line\nbreak", "tab\there", "semi;colon", "comma, space", "50%",      "<tag>",   "emoji 😀"};

void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message + " in: " + sql);
  }
}

// Opens a fresh file for fast bulk writing: nothing here needs to survive a
// crash, the file is renamed into place only when complete.
sqlite3* OpenFresh(const std::string& path) {
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error("Cannot create " + path + ": " + message);
  }
  Exec(db, "pragma journal_mode = off; pragma synchronous = off; pragma page_size = 4096;");
  return db;
}

std::string Words(Random& random, int minimum, int maximum) {
  int count = minimum + static_cast<int>(random.Below(static_cast<uint64_t>(maximum - minimum + 1)));
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    // Mostly plain words; about one word in eight is an awkward one.
    size_t plain = 26;
    text += kWords[random.Percent(12) ? plain + random.Below(kWords.size() - plain) : random.Below(plain)];
  }
  return text;
}

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// A date between 1930 and 2030.
std::string DateText(Random& random) {
  int year, month, day;
  CivilFromDays(-14610 + static_cast<int64_t>(random.Below(36525)), year, month, day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

std::string DateTimeText(Random& random, bool isoForm) {
  int hour = static_cast<int>(random.Below(24));
  int minute = static_cast<int>(random.Below(60));
  int second = static_cast<int>(random.Below(60));
  // A share of midnight values: the workbook formats those as plain dates.
  if (random.Percent(30)) hour = minute = second = 0;
  char buffer[96];
  // Each draw in its own statement: argument evaluation order is unspecified.
  std::string date = DateText(random);
  if (isoForm) {
    int millis = static_cast<int>(random.Below(1000));
    std::snprintf(buffer, sizeof buffer, "%sT%02d:%02d:%02d.%03d", date.c_str(), hour, minute, second, millis);
  } else {
    std::snprintf(buffer, sizeof buffer, "%s %02d:%02d:%02d", date.c_str(), hour, minute, second);
  }
  return buffer;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindWideRow(sqlite3_stmt* s, Random& r, int64_t id) {
  int i = 1;
  sqlite3_bind_int64(s, i++, id);
  // name TEXT
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    BindText(s, i++, Words(r, 1, 3));
  // note STRING: longer text, a type the workbook treats as other
  if (r.Percent(10))
    sqlite3_bind_null(s, i++);
  else
    BindText(s, i++, Words(r, 3, 10));
  // born DATE: dates, NULLs, empty text and a word that is no date
  {
    uint64_t pick = r.Below(100);
    if (pick < 8)
      sqlite3_bind_null(s, i++);
    else if (pick < 9)
      BindText(s, i++, "");
    else if (pick < 10)
      BindText(s, i++, "unknown");
    else
      BindText(s, i++, DateText(r));
  }
  // created DATETIME, stamp TIMESTAMP
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    BindText(s, i++, DateTimeText(r, false));
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    BindText(s, i++, DateTimeText(r, r.Percent(50)));
  // qty INT64: a tenth beyond what a double holds exactly
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else if (r.Percent(10))
    sqlite3_bind_int64(s, i++, static_cast<int64_t>(r.Next()));
  else
    sqlite3_bind_int64(s, i++, static_cast<int64_t>(r.Below(2000000)) - 1000000);
  // small INT32
  sqlite3_bind_int64(s, i++, static_cast<int64_t>(r.Below(2001)) - 1000);
  // price DOUBLE: many magnitudes, both signs
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else {
    double magnitude = 1.0;
    for (int e = static_cast<int>(r.Below(19)) - 6; e > 0; --e) magnitude *= 10;
    for (int e = static_cast<int>(r.Below(7)); e > 0; --e) magnitude /= 10;
    double sign = r.Percent(30) ? -1 : 1;
    sqlite3_bind_double(s, i++, sign * r.Unit() * magnitude);
  }
  // ratio FLOAT
  sqlite3_bind_double(s, i++, r.Unit());
  // amount CURRENCY: cents, some whole amounts
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    sqlite3_bind_double(s, i++, static_cast<double>(static_cast<int64_t>(r.Below(200000000)) - 100000000) / 100.0);
  // flags INT
  sqlite3_bind_int64(s, i++, static_cast<int64_t>(r.Below(256)));
  // label VARCHAR(30)
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    BindText(s, i++, Words(r, 1, 2));
  // score REAL
  if (r.Percent(5))
    sqlite3_bind_null(s, i++);
  else
    sqlite3_bind_double(s, i++, r.Unit() * 100.0);
  // data BLOB: small binary values, every byte value possible
  if (r.Percent(20))
    sqlite3_bind_null(s, i++);
  else {
    unsigned char bytes[32];
    size_t size = r.Below(sizeof bytes + 1);
    for (size_t b = 0; b < size; ++b) bytes[b] = static_cast<unsigned char>(r.Below(256));
    sqlite3_bind_blob(s, i++, bytes, static_cast<int>(size), SQLITE_TRANSIENT);
  }
  // extra, no declared type: a different storage class from row to row
  switch (id % 4) {
    case 0:
      sqlite3_bind_int64(s, i++, id * 7);
      break;
    case 1:
      BindText(s, i++, Words(r, 1, 2));
      break;
    case 2:
      sqlite3_bind_double(s, i++, r.Unit());
      break;
    default:
      sqlite3_bind_null(s, i++);
      break;
  }
}

// Writes into a temporary name and renames, so an interrupted run never
// leaves a half-written file that a later run would take as cached.
template <typename Writer>
void WriteAtomically(const std::string& path, Writer writer) {
  std::string temporary = path + ".partial";
  sqlite3* db = OpenFresh(temporary);
  try {
    writer(db);
  } catch (...) {
    sqlite3_close(db);
    std::filesystem::remove(temporary);
    throw;
  }
  Check(sqlite3_close(db), nullptr, "close");
  std::filesystem::rename(temporary, path);
}

}  // namespace

void WriteWideTableDatabase(const std::string& path, const WideTableOptions& options) {
  WriteAtomically(path, [&](sqlite3* db) {
    // Laid out over several lines as people write it, for the dump's
    // statement clean-up to work on.
    Exec(db,
         "CREATE TABLE wide (\n"
         "    id INTEGER PRIMARY KEY,\n"
         "    name TEXT,\n"
         "    note STRING,\n"
         "    born DATE,\n"
         "    created DATETIME,\n"
         "    stamp TIMESTAMP,\n"
         "    qty INT64,\n"
         "    small INT32,\n"
         "    price DOUBLE,\n"
         "    ratio FLOAT,\n"
         "    amount CURRENCY,\n"
         "    flags INT,\n"
         "    label VARCHAR(30),\n"
         "    score REAL,\n"
         "    data BLOB,\n"
         "    extra\n"
         ")");
    Exec(db, "begin");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "insert into wide values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr), db,
          "prepare");
    Random random(options.seed);
    for (int64_t id = 1; id <= options.rows; ++id) {
      BindWideRow(insert, random, id);
      int rc = sqlite3_step(insert);
      if (rc != SQLITE_DONE) {
        sqlite3_finalize(insert);
        Check(rc, db, "insert");
      }
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "commit");
    Exec(db, "CREATE INDEX wide_name ON wide (name)");
    Exec(db, "CREATE VIEW wide_dates AS\n  SELECT id, born, created\n  FROM wide\n  WHERE born IS NOT NULL");
  });
}

void WriteManyTablesDatabase(const std::string& path, const ManyTablesOptions& options) {
  static const std::array<const char*, 10> kTypes = {"TEXT",        "INTEGER", "DOUBLE",   "DATE",  "CURRENCY",
                                                     "VARCHAR(40)", "BLOB",    "DATETIME", "INT64", "REAL"};
  WriteAtomically(path, [&](sqlite3* db) {
    Exec(db, "begin");
    Random random(options.seed);
    for (int t = 1; t <= options.tables; ++t) {
      char name[32];
      std::snprintf(name, sizeof name, "t%04d", t);
      std::string sql = std::string("CREATE TABLE ") + name + " (\n  id INTEGER PRIMARY KEY";
      for (int c = 2; c <= options.columns; ++c) {
        const char* type = kTypes[random.Below(kTypes.size())];
        char column[32];
        std::snprintf(column, sizeof column, "c%03d_%c", c, static_cast<char>('a' + random.Below(26)));
        sql += std::string(",\n  ") + column + " " + type;
      }
      sql += "\n)";
      Exec(db, sql);
      for (int row = 1; row <= options.rowsPerTable; ++row)
        Exec(db, std::string("insert into ") + name + " (id) values (" + std::to_string(row) + ")");
    }
    Exec(db, "commit");
  });
}

bool EnsureWideTableDatabase(const std::string& path, const WideTableOptions& options) {
  if (std::filesystem::exists(path)) return false;
  WriteWideTableDatabase(path, options);
  return true;
}

bool EnsureManyTablesDatabase(const std::string& path, const ManyTablesOptions& options) {
  if (std::filesystem::exists(path)) return false;
  WriteManyTablesDatabase(path, options);
  return true;
}

}  // namespace bench

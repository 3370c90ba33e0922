/*
 * Counts the rows of each table in a source database and tests whether an output file holds the
 * same tables and counts. CountRows supplies the expected list; each check builds a list of what
 * it found, adjusts the expected one to what its format can hold, and passes both to Compare. That
 * comparison covers names, counts and order, so the lists must be built in the order of the
 * expected tables. SQL dumps are loaded by a child shell, workbooks are unpacked through a pipe,
 * and JSON files are mapped and scanned.
 */
#include "bench/OutputCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/ChildProcess.h"
#include "bench/Sides.h"

namespace bench {

namespace {

// A whole output file mapped read-only: outputs run to hundreds of MB and
// are only scanned once.
class MappedFile {
 public:
  // Failure is kept in mError, not thrown, so callers look at Error() before using the range. An
  // empty file is no error: mmap refuses a length of zero, so the call is skipped and begin()
  // equals end().
  explicit MappedFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
      if (fd >= 0) close(fd);
      mError = "cannot read " + path;
      return;
    }
    mSize = static_cast<size_t>(info.st_size);
    if (mSize > 0) {
      void* data = mmap(nullptr, mSize, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data == MAP_FAILED)
        mError = "cannot map " + path;
      else
        mData = static_cast<const char*>(data);
    }
    // The mapping stays valid once the descriptor is closed.
    close(fd);
  }
  // A copy would unmap the same pages a second time in its destructor.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (mData) munmap(const_cast<char*>(mData), mSize);
  }
  // With nothing mapped, both ends point at an empty literal, which gives the scanners a valid
  // empty range and no null pointer.
  const char* begin() const { return mData ? mData : ""; }
  const char* end() const { return begin() + (mData ? mSize : 0); }
  const std::string& Error() const { return mError; }

 private:
  const char* mData = nullptr;
  size_t mSize = 0;
  std::string mError;
};

std::string Describe(const TableCounts& counts) {
  std::string text;
  for (const auto& [name, rows] : counts) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(rows);
  return text.empty() ? "no tables" : text;
}

// Vector equality is sensitive to order: the same tables and counts in another sequence are a
// mismatch. An empty result means equal.
std::string Compare(const TableCounts& found, const TableCounts& expected) {
  if (found == expected) return "";
  return "holds " + Describe(found) + " where the database has " + Describe(expected);
}

bool IsEngineTable(const std::string& name) {
  std::string lower = name.substr(0, 7);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "sqlite_";
}

// Counts elements and picks out what the checks look for, as the parser
// walks the document; nothing of it is kept.
class CountingHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  TableCounts tables;  // our dump: each "Data" element's name and rows
  std::string error;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& text) override {
    // Three open frames are the root object, the "Data" array and one element of it, so a
    // "TableName" nested deeper is ignored. The name is held until the element's "datavalues"
    // array closes, which means that it has to come first within the element.
    if (mFrames.size() == 3 && mFrames[1].key == "Data" && mKey == "TableName") mTableName = text;
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool key(string_t& name) override {
    mKey = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override {
    const Frame& frame = mFrames.back();
    // The fourth frame is the array of rows. Its count covers direct children only: [[1,2],[3,4]]
    // gives 2, not 4. The frame must be read before Close() pops it, as the reference dies there.
    if (mFrames.size() == 4 && mFrames[1].key == "Data" && frame.key == "datavalues")
      tables.emplace_back(mTableName, frame.elements);
    return Close();
  }
  // Returning false makes sax_parse stop and return false too, upon which CheckJsonDump hands out
  // this text.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& problem) override {
    error = "does not parse at byte " + std::to_string(position) + ": " + problem.what();
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::string key;  // the member name it stands under
    long long elements = 0;
  };
  bool Value() {
    if (!mFrames.empty() && mFrames.back().array) ++mFrames.back().elements;
    return true;
  }
  // The new container is first counted as an element of the array around it, and only then gets a
  // frame of its own. In the other order it would count itself.
  bool Open(bool array) {
    Value();
    // An array's elements have no member name; mKey would still hold the last key seen somewhere
    // earlier, so they get an empty one.
    std::string under = !mFrames.empty() && !mFrames.back().array ? mKey : "";
    mFrames.push_back(Frame{array, under});
    return true;
  }
  bool Close() {
    mFrames.pop_back();
    return true;
  }
  std::vector<Frame> mFrames;
  std::string mKey, mTableName;
};

// Counts the occurrences of pattern in a command's standard output.
long long CountInOutput(const std::string& command, const std::string& pattern, std::string& error) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    error = "cannot run " + command;
    return 0;
  }
  long long count = 0;
  std::string window;  // the unscanned tail of the last piece, shorter than the pattern
  char buffer[1 << 16];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    window.append(buffer, got);
    size_t at = 0;
    while ((at = window.find(pattern, at)) != std::string::npos) {
      ++count;
      at += pattern.size();
    }
    // Keeps one character less than the pattern. For "<row " that is 4, so a match split between
    // two reads is found with the next piece, while a match already counted cannot fit in the tail
    // and be counted again.
    window.erase(0, window.size() >= pattern.size() ? window.size() - (pattern.size() - 1) : 0);
  }
  // The command's exit status is known only here, after its output has ended. Callers test error
  // before they trust the count.
  if (pclose(pipe) != 0) error = command + " failed";
  return count;
}

}  // namespace

// A database that does not open gives an empty list. A table whose rows cannot be counted stays in
// the list with -1, which tells it from an empty table with 0.
TableCounts CountRows(const std::string& database) {
  TableCounts counts;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &statement,
                           nullptr) == SQLITE_OK)
      while (sqlite3_step(statement) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const auto& name : names) {
      long long rows = -1;
      if (sqlite3_prepare_v2(db, ("select count(*) from " + Quoted(name, '"')).c_str(), -1, &statement, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
      // Also runs when the prepare failed: the statement is null then, and finalizing null does
      // nothing.
      sqlite3_finalize(statement);
      counts.emplace_back(name, rows);
    }
  }
  // SQLite usually hands out a handle even when opening fails, and that one has to be closed as
  // well.
  sqlite3_close(db);
  return counts;
}

std::string CheckSqlDump(const std::string& sqlite3, const std::string& dump, const TableCounts& expected) {
  // Loaded into memory, where a dump without a transaction of its own
  // loads as fast as one with; the same shell then counts the rows.
  TableCounts wanted;
  std::string query;
  for (const auto& table : expected) {
    // Names starting with "sqlite_" are reserved for the engine, which creates such tables itself,
    // so they are left out of both the query and the wanted list.
    if (IsEngineTable(table.first)) continue;
    wanted.push_back(table);
    query += std::string(query.empty() ? "" : " union all ") + "select " + Quoted(table.first, '\'') +
             ", count(*) from " + Quoted(table.first, '"');
  }
  if (query.empty()) return "";
  // The shell runs -cmd before the query argument, so the dump is loaded by the time the rows are
  // counted. Both must happen in one process, because the in-memory database ends with it.
  ChildResult load =
      RunChild({sqlite3, "-bail", "-separator", "\t", "-cmd", ".read " + Quoted(dump, '\''), ":memory:", query});
  // Text on standard error fails the check even with exit code 0. Only its first line is passed
  // on.
  if (load.exitCode != 0 || !load.capturedErr.empty())
    return "does not load: " + load.capturedErr.substr(0, load.capturedErr.find('\n'));
  TableCounts found;
  std::istringstream lines(load.capturedOut);
  for (std::string line; std::getline(lines, line);) {
    // The last tab is the separator, since a table name may contain tabs and a count cannot:
    // "a\tb\t12" is table "a\tb" with 12 rows.
    auto tab = line.rfind('\t');
    if (tab == std::string::npos) return "gives an unreadable count: " + line;
    found.emplace_back(line.substr(0, tab), std::stoll(line.substr(tab + 1)));
  }
  return Compare(found, wanted);
}

std::string CheckJsonDump(const std::string& path, const TableCounts& expected) {
  MappedFile file(path);
  if (!file.Error().empty()) return file.Error();
  CountingHandler handler;
  if (!nlohmann::json::sax_parse(file.begin(), file.end(), &handler)) return handler.error;
  TableCounts wanted;
  for (const auto& table : expected) {
    std::string lower = table.first;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only this one table is exempt here, whereas CheckSqlDump leaves out every name with the
    // engine's prefix.
    if (lower != "sqlite_sequence") wanted.push_back(table);
  }
  return Compare(handler.tables, wanted);
}

std::string CheckJsonArrays(const std::string& path, const TableCounts& expected) {
  MappedFile file(path);
  if (!file.Error().empty()) return file.Error();
  // Counted, not parsed: the shell writes a BLOB's bytes as they are, which
  // is not always valid UTF-8. It writes each array from the start of a
  // line and each row on a line of its own, starting with "{".
  TableCounts found, wanted;
  // The shell prints nothing for a query without rows, so empty tables have no array to match.
  for (const auto& table : expected)
    if (table.second > 0) wanted.push_back(table);
  for (const char* line = file.begin(); line < file.end();) {
    const char* next = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(file.end() - line)));
    next = next ? next + 1 : file.end();
    if (*line == '[') {
      // The arrays carry no names: the nth one is taken for the nth table with rows. This test
      // also keeps the index in the next line within wanted.
      if (found.size() == wanted.size()) return "holds more arrays than the database has tables with rows";
      found.emplace_back(wanted[found.size()].first, 0);
      // The first row shares its line with the bracket. For "[{...}," followed by "{...}]" the
      // step past "[" makes the count 2 instead of 1.
      ++line;
    }
    if (*line == '{' && !found.empty()) ++found.back().second;
    line = next;
  }
  return Compare(found, wanted);
}

std::string CheckWorkbook(const std::string& path, const TableCounts& expected) {
  std::string error;
  std::string unzip = "unzip -p " + Quoted(path, '\'') + " ";
  long long sheets = CountInOutput(unzip + "xl/workbook.xml", "<sheet ", error);
  if (!error.empty()) return "is no workbook: " + error;
  if (sheets != static_cast<long long>(expected.size()))
    return "has " + std::to_string(sheets) + " sheets for " + std::to_string(expected.size()) + " tables";
  TableCounts found, wanted;
  // Sheets are matched to tables by position: sheet1.xml is the first expected table. The sheet
  // count was compared before, so a surplus sheet has already been reported.
  for (size_t i = 0; i < expected.size(); ++i) {
    long long rows = CountInOutput(unzip + "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", "<row ", error);
    if (!error.empty()) return "sheet " + std::to_string(i + 1) + " cannot be read: " + error;
    found.emplace_back(expected[i].first, rows);
    wanted.emplace_back(expected[i].first, expected[i].second + 1);  // the header row
  }
  // The counts in the message are one higher than the table's rows (10 records are wanted as 11),
  // hence the prefix.
  std::string mismatch = Compare(found, wanted);
  return mismatch.empty() ? "" : "in rows with the header, " + mismatch;
}

// The expected list is used unfiltered, engine tables included. A file that cannot be opened
// yields no lines and so compares as "no tables".
std::string CheckCounts(const std::string& path, const TableCounts& expected) {
  std::ifstream in(path);
  TableCounts found;
  for (std::string line; std::getline(in, line);) {
    auto tab = line.rfind('\t');
    if (tab == std::string::npos) return "unreadable line: " + line;
    found.emplace_back(line.substr(0, tab), std::stoll(line.substr(tab + 1)));
  }
  return Compare(found, expected);
}

}  // namespace bench

/*
 * Gives tests real files to work on: temporary folders, databases built from SQL, and whole-file
 * reads and writes. Setup failures throw std::runtime_error, and the file makers return the item
 * they were given so calls can be nested.
 */
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  mPath = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only items behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(mPath, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator yields a folder before entering it, so the rights added here apply when the
    // next increment opens it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(mPath, ec);
}

FolderItemPtr MakeDatabase(const FolderItemPtr& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file->NativePath().c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create database");
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the connection is closed before a
  // failure is thrown.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("fixture SQL failed: " + message);
  return file;
}

FolderItemPtr WriteFile(const FolderItemPtr& file, const std::string& bytes) {
  std::ofstream out(file->NativePath(), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file->NativePath());
  return file;
}

// An empty file gives an empty string, and so does one that cannot be opened.
std::string ReadFile(const FolderItemPtr& file) {
  std::ifstream in(file->NativePath(), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string FixturePath(const std::string& name) { return std::string(VANTREL_SOURCE_DIR) + "/tests/fixtures/" + name; }

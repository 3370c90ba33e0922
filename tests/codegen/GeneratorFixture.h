#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/core/FolderItem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/logic/OpenDatabase.h"

// A database built from SQL text, opened the way the main window opens one,
// and the generator run on it.
class GeneratorTest : public testing::Test {
 protected:
  // Opens the database the way the main window does: connection, name and
  // the table names of sqlite_master without sqlite_sequence.
  void Open(const std::string& fileName, const std::string& sql);
  void ReadTableNames();
  // Generates into out.xml of the test folder and returns what was written.
  // Every document is held to the identifier and declaration check.
  std::string Generate();
  std::vector<std::string> FolderEntries() const;

  TempDir dir;
  FolderItemPtr file;
  std::optional<OpenDatabase> open;
};

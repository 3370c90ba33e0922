#include "export/ReadSnapshot.h"

#include "framework/core/Exceptions.h"

ReadSnapshot::ReadSnapshot(std::shared_ptr<SQLiteDatabase> db) : mDB(std::move(db)) {
  if (!mDB || !mDB->IsConnected()) return;
  try {
    mOpen = mDB->SQLSelect("begin") != nullptr;
  } catch (const DatabaseException&) {
    mOpen = false;  // already inside a transaction: that one holds the state
  }
}

ReadSnapshot::~ReadSnapshot() { End(); }

void ReadSnapshot::End() noexcept {
  if (!mOpen) return;
  mOpen = false;
  try {
    mDB->SQLSelect("commit");
  } catch (...) {
    // Nothing was written in it; the connection ends it when closed.
  }
}

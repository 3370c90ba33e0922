/*
 * Lists the tables in sqlite_master and builds one model per kept name, yielding to the event loop
 * after each record.
 */
#include "export/TableModels.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Text.h"

namespace ROVoriZivu {

std::vector<std::shared_ptr<Tabl>> LoadTableModels(SQLiteDatabase& db) {
  std::vector<std::shared_ptr<Tabl>> tables;
  auto records = db.SQLSelect(
      "Select sqlite_master.name, sqlite_master.tbl_name From sqlite_master Where sqlite_master.type = 'table' Order "
      "By sqlite_master.tbl_name");
  if (!records) return tables;
  while (!records->IsEOF()) {
    std::string name = records->Field("tbl_name").StringValue();
    // Lowercase and Trim serve the tests only: the model is given the name exactly as stored.
    if (Lowercase(name) != "sqlite_sequence" && !Trim(name).empty()) tables.push_back(std::make_shared<Tabl>(db, name));
    records->MoveNext();
    YieldToEventLoop();
  }
  return tables;
}

}  // namespace ROVoriZivu

// The main window's handlers: opening, loading a file, the two lists and
// the four actions.
#include "app/Main.h"

#include "app/InfoBar.h"
#include "codegen/GenerateSourceCode.h"
#include "export/DumpDB.h"
#include "export/DumpJSON.h"
#include "export/dumpExcel.h"
#include "framework/core/BuildSettings.h"
#include "framework/core/BusyScope.h"
#include "framework/core/DialogService.h"
#include "framework/core/EventLoop.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"
#include "framework/core/UnhandledException.h"
#include "framework/db/SQLiteDatabase.h"
#include "framework/ui/Application.h"
#include "framework/ui/Graphics.h"
#include "framework/ui/Label.h"
#include "framework/ui/Listbox.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/WindowSplitter.h"
#include "schema/ROVoriZivu.h"
#include "schema/SqlQuote.h"
#include "updater/OvraCheck.h"

std::function<void(const std::string&)> Main::UpdateCheck = Ovra::OvraCheck;

namespace {

// Runs an export or the generation with the application busy. A database
// that cannot be read or a file that cannot be written is the user's to act
// on: its reason is shown as it is, and nothing was written.
void RunAction(const std::function<void()>& action) {
  try {
    BusyScope busy;
    action();
  } catch (const IOException& error) {
    MsgBox(error.Message());
  }
}

}  // namespace

void Main::Event_Open() {
  // A failing check is reported as any unhandled exception is, and the window
  // still sets itself up: otherwise it would keep the placeholder version and
  // offer its actions without a database.
  RunEventHandler([] { UpdateCheck("Vantrel"); });
  iBar().SetPanelText(2,
                      "Version " + Str(BuildSettings::MajorVersion) + "." + Str(BuildSettings::MinorVersion) + "." +
                          Str(BuildSettings::BugVersion),
                      0);
  ROVoriZivu::databaseName.clear();
  dbName().Text("");
  ROVoriZivu::tableNames.clear();
  lbTables().DeleteAllRows();
  lbCols().DeleteAllRows();
  btnGenerate().Enabled(false);
  btnDump().Enabled(false);
  btnJSON().Enabled(false);
  btnExcel().Enabled(false);
}

void Main::Event_Close() {
  if (Application* application = Application::Instance()) application->Quit(0);
}

void Main::loadDB_Action(PushButton&) {
  lbTables().DeleteAllRows();
  lbCols().DeleteAllRows();
  btnGenerate().Enabled(false);
  ROVoriZivu::tableNames.clear();
  dbName().Text("");

  FolderItemPtr file = GetOpenFolderItem("");
  if (!file) return;
  // The database shown before is gone from the window whatever this file
  // turns out to be (also one that cannot be read at all): none stays open
  // for the actions to write.
  ROVoriZivu::db = nullptr;
  if (!ROVoriZivu::Vantrel(file)) {
    MsgBox("It is NOT an SQLite file.");
    return;
  }
  std::string displayName = file->DisplayName();
  dbName().Text(displayName);
  std::vector<std::string> parts = Split(displayName, ".");
  ROVoriZivu::databaseName = parts.empty() ? std::string() : parts[0];

  btnGenerate().Enabled(true);
  btnDump().Enabled(true);
  btnJSON().Enabled(true);
  btnExcel().Enabled(true);
  popTables(file);
}

void Main::popTables(const FolderItemPtr& file) {
  lbTables().DeleteAllRows();
  ROVoriZivu::tableNames.clear();

  ROVoriZivu::db = std::make_shared<SQLiteDatabase>();
  ROVoriZivu::db->DatabaseFile = file;
  if (!ROVoriZivu::db->Connect()) {
    // Kept, the actions would connect it again later and write a database
    // the window does not show.
    ROVoriZivu::db = nullptr;
    MsgBox("Unable to connect.");
    return;
  }
  RecordSetPtr rs = ROVoriZivu::db->SQLSelect(
      "Select sqlite_master.name, sqlite_master.tbl_name From sqlite_master Where sqlite_master.type = 'table' "
      "Order By sqlite_master.tbl_name");
  if (!rs) return;
  while (!rs->IsEOF()) {
    std::string name = rs->Field("tbl_name").StringValue();
    lbTables().AddRow(name);
    if (Lowercase(name) != "sqlite_sequence") ROVoriZivu::tableNames.push_back(name);
    rs->MoveNext();
    YieldToEventLoop();
  }
}

bool Main::lbTables_CellClick(Listbox& control, int row, int column, int, int) {
  lbCols().DeleteAllRows();
  std::string tableName = control.Cell(row, column);
  RecordSetPtr rs = Deref(ROVoriZivu::db).SQLSelect("pragma table_info(" + SqlStringLiteral(tableName) + ")");
  if (!rs) return false;
  Listbox& columns = lbCols();
  while (!rs->IsEOF()) {
    columns.AddRow(rs->Field("name").StringValue());
    columns.Cell(columns.LastIndex(), 1, ROVoriZivu::DisplayType(rs->Field("type").StringValue()));
    columns.Cell(columns.LastIndex(), 2, rs->Field("pk").IntegerValue() == 1 ? "Y" : " ");
    rs->MoveNext();
    YieldToEventLoop();
  }
  return false;
}

void Main::lbCols_Open(Listbox& control) {
  control.ColumnAlignment(1, Listbox::AlignCenter);
  control.ColumnAlignment(2, Listbox::AlignCenter);
}

bool Main::lbCols_CellTextPaint(Listbox& control, Graphics& g, int row, int, int, int) {
  if (TextEquals(control.Cell(row, 2), "Y")) {
    g.ForeColor = RGB(255, 0, 0);
    g.Bold = true;
  }
  return false;
}

void Main::Splitter1_Open(WindowSplitter& control) {
  control.AddControl(lbTables(), true);
  control.AddControl(lbCols(), false);
}

void Main::btnGenerate_Action(PushButton&) {
  RunAction([] { ROVoriZivu::GenerateSourceCode(); });
}

void Main::btnDump_Action(PushButton&) {
  RunAction([] { ROVoriZivu::DumpDB dump(ROVoriZivu::db); });
}

void Main::btnJSON_Action(PushButton&) {
  RunAction([] { ROVoriZivu::DumpJSON dump(ROVoriZivu::db); });
}

void Main::btnExcel_Action(PushButton&) {
  RunAction([] {
    FolderItemPtr file = GetSaveFolderItem("*.xlsx", "ExcelDump.xlsx");
    if (!file) return;
    dumpExcel dump(ROVoriZivu::db);
    dump.toFile(file);
  });
}

/*
 * Works the main window as a user does and checks both its widgets and the static members of
 * ROVoriZivu that a load fills. The fixture has opened the window before a test body starts, so a
 * test either inspects it at once or goes on with Load, which answers the file dialog and pushes
 * the button. State builds up within a test: a second Load meets what the first one left, and
 * several tests depend on that. The last two tests queue their closing action before Run, which
 * does not return until the event loop ends.
 */
#include "framework/core/BuildSettings.h"
#include "framework/core/Text.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/support/RecordingGraphics.h"

namespace {

// Same order as Buttons() returns: generate, dump, JSON, Excel.
const std::vector<bool> kAllDisabled{false, false, false, false};
const std::vector<bool> kAllEnabled{true, true, true, true};

TEST_F(MainWindowTest, OpeningChecksForUpdatesThenShowsTheVersionAndAnEmptyState) {
  EXPECT_EQ(checks, (std::vector<std::string>{"Vantrel"}));
  // The recorder in SetUp copies panel 2 while the window is still opening, so it catches the
  // placeholder that the real version text replaces later.
  EXPECT_EQ(versionAtCheck, "Version x.x.x") << "the check runs before the version is written";
  std::string version = "Version " + std::to_string(BuildSettings::MajorVersion) + "." +
                        std::to_string(BuildSettings::MinorVersion) + "." + std::to_string(BuildSettings::BugVersion);
  EXPECT_EQ(window->iBar().GetPanelText(2), version);
  EXPECT_FALSE(window->iBar().GetPanelText(1).empty());
  EXPECT_EQ(window->iBar().GetPanelText(1).find(','), std::string::npos);
  EXPECT_NE(window->iBar().GetPanelText(1).find("Vantrel"), std::string::npos);

  EXPECT_EQ(window->dbName().Text(), "");
  // SetUp left "stale" in both members, so empty values here show that opening the window cleared
  // them.
  EXPECT_EQ(ROVoriZivu::databaseName, "");
  EXPECT_TRUE(ROVoriZivu::tableNames.empty());
  EXPECT_EQ(window->lbTables().ListCount(), 0);
  EXPECT_EQ(window->lbCols().ListCount(), 0);
  EXPECT_EQ(window->lbTables().Heading(0), "Tables");
  EXPECT_EQ(window->lbCols().Heading(2), "PK");
  EXPECT_EQ(Buttons(), kAllDisabled);
  EXPECT_TRUE(window->loadDB().Enabled());
  EXPECT_TRUE(window->WindowWidget()->isVisible());
  EXPECT_EQ(window->Title(), "Vantrel");
  EXPECT_EQ(Main::Instance(), window) << "the implicit instance is the open window";
  // Still one check after the extra Instance() call above, which hands back the open window and
  // opens no other.
  EXPECT_EQ(checks.size(), 1u);
}

TEST_F(MainWindowTest, AFailingUpdateCheckIsReportedAndTheWindowStillSetsItselfUp) {
  // The fixture's window has already run the recorder. It is closed first so that Instance() opens
  // a new window, which runs the throwing check, instead of handing back the open one.
  window->Close();
  ReleaseClosedWindows();
  Main::UpdateCheck = [](const std::string&) { throw IOException("Cannot create the folder."); };
  window = Main::Instance();
  ASSERT_EQ(TestDialogs().messages.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // message is left open.
  EXPECT_EQ(TestDialogs().messages[0].rfind("An exception of class IOException was not handled.", 0), 0u);
  EXPECT_EQ(window->iBar().GetPanelText(2).rfind("Version ", 0), 0u);
  EXPECT_NE(window->iBar().GetPanelText(2), "Version x.x.x");
  EXPECT_EQ(window->dbName().Text(), "");
  EXPECT_EQ(ROVoriZivu::databaseName, "");
  EXPECT_EQ(Buttons(), kAllDisabled);
  Load(Shop());
  EXPECT_EQ(Buttons(), kAllEnabled);
}

TEST_F(MainWindowTest, LoadingAnSQLiteFileListsItsTablesAndEnablesTheActions) {
  Load(Shop());
  EXPECT_EQ(TestDialogs().openFilters, (std::vector<std::string>{""}));
  EXPECT_TRUE(TestDialogs().messages.empty());
  EXPECT_EQ(window->dbName().Text(), "shop.backup.sqlite");
  EXPECT_EQ(ROVoriZivu::databaseName, "shop");
  EXPECT_EQ(Buttons(), kAllEnabled);
  // Byte order: capitals first; sqlite_sequence listed; views and indexes not.
  EXPECT_EQ(Rows(window->lbTables()), (std::vector<std::string>{"Zebra", "apple", "it's", "items", "sqlite_sequence"}));
  // One entry fewer than the list has rows: sqlite_sequence is shown to the user but left out of
  // tableNames.
  EXPECT_EQ(ROVoriZivu::tableNames, (std::vector<std::string>{"Zebra", "apple", "it's", "items"}));
  ASSERT_TRUE(ROVoriZivu::db);
  EXPECT_TRUE(ROVoriZivu::db->IsConnected());
}

TEST_F(MainWindowTest, DatabaseNameIsTheDisplayNameUpToItsFirstDot) {
  // The cut is at the first dot, not the last: "shop.backup.sqlite" gives "shop", and a leading
  // dot leaves nothing. The displayed name stays whole in each case.
  const std::pair<const char*, const char*> cases[] = {
      {"shop.backup.sqlite", "shop"}, {"plain", "plain"}, {".hidden.db", ""}, {"a.b", "a"}};
  for (const auto& [fileName, expected] : cases) {
    Load(MakeDatabase(dir.Child(fileName), "CREATE TABLE t (a);"));
    EXPECT_EQ(window->dbName().Text(), fileName);
    EXPECT_EQ(ROVoriZivu::databaseName, expected) << fileName;
  }
}

TEST_F(MainWindowTest, ARejectedFileShowsTheMessageAndKeepsGenerateDisabled) {
  Load(WriteFile(dir.Child("notes.txt"), "Hello, this is no database."));
  EXPECT_EQ(TestDialogs().messages, (std::vector<std::string>{"It is NOT an SQLite file."}));
  EXPECT_EQ(window->dbName().Text(), "");
  EXPECT_EQ(Buttons(), kAllDisabled);
  EXPECT_FALSE(ROVoriZivu::db);
}

TEST_F(MainWindowTest, AFileThatPassesTheTestButCannotConnectLeavesTheActionsEnabled) {
  // The text starts with "SQLite" and gets through the file test, yet it is no database, so the
  // failure comes later, at connecting, with a different message from the test above.
  Load(WriteFile(dir.Child("fake.db"), "SQLite is what this text talks about, but it is text."));
  EXPECT_EQ(TestDialogs().messages, (std::vector<std::string>{"Unable to connect."}));
  EXPECT_EQ(window->dbName().Text(), "fake.db");
  EXPECT_EQ(Buttons(), kAllEnabled);
  EXPECT_EQ(window->lbTables().ListCount(), 0);
  EXPECT_FALSE(ROVoriZivu::db) << "no database stays open for the actions";
}

TEST_F(MainWindowTest, CancellingAfterALoadEmptiesTheListsButKeepsTheDumpsOnThatDatabase) {
  Load(Shop());
  // Row 3 is "items" in the list's byte order. Its columns fill lbCols, so that finding the list
  // empty after the cancel means something.
  ClickTable(3);
  ASSERT_GT(window->lbCols().ListCount(), 0);
  auto database = ROVoriZivu::db;
  // A null answer plays the cancelled dialog.
  Load(nullptr);
  EXPECT_TRUE(TestDialogs().messages.empty());
  EXPECT_EQ(window->lbTables().ListCount(), 0);
  EXPECT_EQ(window->lbCols().ListCount(), 0);
  EXPECT_EQ(window->dbName().Text(), "");
  EXPECT_TRUE(ROVoriZivu::tableNames.empty());
  // Only generate goes off; the other three stay enabled while the database loaded before is still
  // open.
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(ROVoriZivu::db, database);
  EXPECT_EQ(ROVoriZivu::databaseName, "shop");

  // A rejected file afterwards: the same buttons, but the database is closed.
  Load(WriteFile(dir.Child("x.txt"), "nope"));
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, true}));
  EXPECT_FALSE(ROVoriZivu::db);
}

TEST_F(MainWindowTest, ClickingATableShowsItsColumnsWithTypeWordsAndTheKeyMark) {
  Load(Shop());
  struct Case {
    int row;
    std::vector<std::string> names, types, keys;
  };
  // The expected types are words of the schema reader, not the declared ones: INT becomes INTEGER,
  // DATETIME becomes DATE, STRING becomes TEXT, and the untyped columns of sqlite_sequence count
  // as TEXT.
  const Case cases[] = {
      {0, {"a", "b", "c"}, {"INTEGER", "DOUBLE", "DATE"}, {" ", "Y", " "}},  // composite key: pk 1 only
      {2, {"v"}, {"TEXT"}, {" "}},                                           // a name with an apostrophe
      {3, {"id", "name", "price"}, {"INTEGER", "TEXT", "CURRENCY"}, {"Y", " ", " "}},
      {4, {"name", "seq"}, {"TEXT", "TEXT"}, {" ", " "}},  // sqlite_sequence
  };
  for (const Case& c : cases) {
    ClickTable(c.row);
    const Listbox& columns = window->lbCols();
    EXPECT_EQ(Rows(columns, 0), c.names) << c.row;
    EXPECT_EQ(Rows(columns, 1), c.types) << c.row;
    EXPECT_EQ(Rows(columns, 2), c.keys) << c.row;
    EXPECT_EQ(window->lbTables().ListIndex(), c.row) << "the click also selects the row";
  }
  EXPECT_TRUE(ROVoriZivu::tabls.empty()) << "the column list builds no table model";
  EXPECT_TRUE(TestDialogs().messages.empty());
}

TEST_F(MainWindowTest, ATableWhoseNameIsNotUtf8StillShowsItsColumns) {
  // The byte 0xff never occurs in UTF-8. It has to survive the way into the list and back into the
  // column query, since a replaced character would name a table that does not exist.
  Load(MakeDatabase(dir.Child("bytes.sqlite"), "CREATE TABLE \"bad\xffname\" (a INTEGER PRIMARY KEY, b TEXT);"));
  ASSERT_EQ(Rows(window->lbTables()), (std::vector<std::string>{"bad\xffname"}));
  ClickTable(0);
  EXPECT_EQ(Rows(window->lbCols(), 0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Rows(window->lbCols(), 2), (std::vector<std::string>{"Y", " "}));
}

TEST_F(MainWindowTest, TheKeyRowIsPaintedRedAndBold) {
  Load(Shop());
  ClickTable(3);
  Listbox& columns = window->lbCols();
  EXPECT_EQ(columns.ColumnAlignment(0), Listbox::AlignDefault);
  EXPECT_EQ(columns.ColumnAlignment(1), Listbox::AlignCenter);
  EXPECT_EQ(columns.ColumnAlignment(2), Listbox::AlignCenter);
  for (int row = 0; row < columns.ListCount(); ++row) {
    for (int column = 0; column < 3; ++column) {
      // A new recorder for each cell keeps the red and bold of a key cell from leaking into the
      // next check. The odd start colour shows whether the handler left a cell alone.
      RecordingGraphics g(100, 20);
      g.ForeColor = RGB(1, 2, 3);
      EXPECT_FALSE(columns.RaiseCellTextPaint(g, row, column, 2, 14)) << "the list draws the text";
      bool key = row == 0;
      EXPECT_EQ(g.ForeColor, key ? RGB(255, 0, 0) : RGB(1, 2, 3)) << row << "," << column;
      EXPECT_EQ(g.Bold, key) << row << "," << column;
    }
  }
}

TEST_F(MainWindowTest, AnExceptionInAHandlerIsReportedAndTheWindowWorksOn) {
  // The chosen file vanished before it could be read.
  Load(dir.Child("gone.sqlite"));
  ASSERT_EQ(TestDialogs().messages.size(), 1u);
  EXPECT_EQ(TestDialogs().messages[0].rfind("An exception of class IOException was not handled.", 0), 0u);
  Load(Shop());
  EXPECT_EQ(window->lbTables().ListCount(), 5);
}

TEST_F(MainWindowTest, ClosingTheWindowQuitsWithExitCodeZero) {
  QTimer::singleShot(0, [this] { window->WindowWidget()->close(); });
  // A guard against hanging: if closing does not end the loop, it ends after five seconds with 99
  // and the check for 0 fails.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(app->Run(), 0);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(WindowCount(), 0u);
}

TEST_F(MainWindowTest, QuitFromTheFileMenuClosesTheWindowAfterTheLoop) {
  // The action is looked up by its object name; findChild gives null when there is none, hence the
  // assertion before it is used.
  auto* quit = window->WindowWidget()->findChild<QAction*>("FileQuit");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->shortcut(), QKeySequence("Ctrl+Q"));
  QTimer::singleShot(0, quit, &QAction::trigger);
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(app->Run(), 0);
  EXPECT_FALSE(window->IsOpen());
}

}  // namespace

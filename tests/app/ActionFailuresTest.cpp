// The four actions when something stands in their way: no database open
// after a failed load, a database another program holds locked, a folder the
// user may not write to. Each time the user is told, and no file appears or
// changes. Saving onto a symbolic link writes through it. Input given while
// an export runs is dropped, never run afterwards.
#include <QtTest/qtestspontaneevent.h>
#include <sqlite3.h>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <functional>

#include "framework/core/SpecialFolder.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/support/PermissionBits.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;

namespace {

struct Action {
  PushButton& (Main::*button)() const;
  const char* fileName;  // the name the save dialog proposes
  const char* start;     // the first bytes of a file it writes
};
const Action kActions[] = {
    {&Main::btnGenerate, "db_shop.xml", "<?xml"},
    {&Main::btnDump, "Dump_shop.sql", "PRAGMA foreign_keys=OFF;"},
    {&Main::btnJSON, "JSONDump.json", "{"},
    {&Main::btnExcel, "ExcelDump.xlsx", "PK"},
};

class ActionFailuresTest : public MainWindowTest {
 protected:
  // Runs an action's handler as a press does; the save dialog, if it comes,
  // answers `destination`. What it showed, and nothing else is left queued.
  std::vector<std::string> Press(const Action& action, const FolderItemPtr& destination) {
    TestDialogs().messages.clear();
    TestDialogs().saveAnswers = {destination};
    PushButton& button = ((*window).*action.button)();
    // The generator stays disabled after a rejected file (the buttons are
    // as they were); its handler must still hold when run.
    bool enabled = button.Enabled();
    button.Enabled(true);
    button.Push();
    button.Enabled(enabled);
    TestDialogs().saveAnswers.clear();
    return TestDialogs().messages;
  }
  // The names in a folder that a staged file would have (hidden ones).
  static std::vector<std::string> Hidden(const FolderItemPtr& folder) {
    std::vector<std::string> names;
    for (const auto& item : folder->Children())
      if (item->Name().front() == '.') names.push_back(item->Name());
    return names;
  }
  // A folder holding an older file of each action's name.
  FolderItemPtr OlderFiles(const std::string& name) {
    auto folder = dir.Child(name);
    folder->CreateAsFolder();
    for (const Action& action : kActions) WriteFile(folder->Child(action.fileName), "old content");
    return folder;
  }
  std::string Cannot(const FolderItemPtr& file, const char* reason) {
    return "Cannot write \"" + file->NativePath() + "\": " + reason;
  }
};

TEST_F(ActionFailuresTest, AfterAFailedLoadNoActionWritesThePreviousDatabase) {
  auto shop = Shop();
  auto out = OlderFiles("out");
  const std::pair<const char*, FolderItemPtr> failedLoads[] = {
      {"no database", WriteFile(dir.Child("notes.txt"), "Hello, this is no database.")},
      {"cannot connect", WriteFile(dir.Child("fake.db"), "SQLite is what this text talks about, but it is text.")},
      // Gone between the dialog and the file test: the test cannot read it.
      {"cannot be read", dir.Child("vanished.db")},
  };
  size_t temporaries = SpecialFolder::Temporary()->Count();
  for (const auto& [what, file] : failedLoads) {
    Load(shop);
    TestDialogs().messages.clear();
    Load(file);
    ASSERT_EQ(TestDialogs().messages.size(), 1u) << what;
    EXPECT_FALSE(ROVoriZivu::db) << what;
    for (const Action& action : kActions) {
      SCOPED_TRACE(std::string(what) + ", " + action.fileName);
      EXPECT_EQ(Press(action, out->Child(action.fileName)), std::vector<std::string>{"Unable to connect."});
      EXPECT_EQ(ReadFile(out->Child(action.fileName)), "old content");
    }
  }
  EXPECT_EQ(out->Count(), 4u);
  EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
}

TEST_F(ActionFailuresTest, ADatabaseAnotherProgramHoldsLockedIsReportedAndNothingIsWritten) {
  auto shop = Shop();
  Load(shop);
  auto out = OlderFiles("out");
  size_t temporaries = SpecialFolder::Temporary()->Count();
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(shop->NativePath().c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "pragma locking_mode = exclusive; begin exclusive; delete from items;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.fileName);
    EXPECT_EQ(Press(action, out->Child(action.fileName)),
              std::vector<std::string>{"The database could not be read: database is locked"});
    EXPECT_EQ(ReadFile(out->Child(action.fileName)), "old content");
  }
  sqlite3_exec(writer, "rollback;", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_EQ(out->Count(), 4u);
  EXPECT_TRUE(Hidden(out).empty());
  EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
  // Once the other program lets go, the same database exports again.
  TestDialogs().saveAnswers = {out->Child("Dump_shop.sql")};
  window->btnDump().Push();
  EXPECT_NE(ReadFile(out->Child("Dump_shop.sql")).find("insert into items"), std::string::npos);
}

TEST_F(ActionFailuresTest, AFolderTheUserMayNotWriteToIsNamedAndKeepsItsFiles) {
  Load(Shop());
  auto readOnly = OlderFiles("read-only");
  readOnly->SetPermissions(0555);
  size_t temporaries = SpecialFolder::Temporary()->Count();
  PermissionBitsBind bound;
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.fileName);
    auto file = readOnly->Child(action.fileName);
    EXPECT_EQ(Press(action, file), std::vector<std::string>{Cannot(file, "Permission denied")});
    EXPECT_EQ(ReadFile(file), "old content");
  }
  EXPECT_EQ(readOnly->Count(), 4u);
  EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
}

TEST_F(ActionFailuresTest, SavingOntoASymbolicLinkWritesThroughItAndKeepsTheLink) {
  Load(Shop());
  auto real = OlderFiles("real");
  auto links = dir.Child("links");
  links->CreateAsFolder();
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.fileName);
    auto link = links->Child(action.fileName);
    std::string target = std::string("../real/") + action.fileName;
    fs::create_symlink(target, link->Path());
    EXPECT_TRUE(Press(action, link).empty());
    EXPECT_TRUE(link->IsSymlink());
    EXPECT_EQ(fs::read_symlink(link->Path()).string(), target);
    EXPECT_EQ(ReadFile(real->Child(action.fileName)).rfind(action.start, 0), 0u);
  }
  EXPECT_EQ(links->Count(), 4u);
  EXPECT_EQ(real->Count(), 4u);
}

// A JSON export of a big database run from the event loop; giveInput runs
// at its first yield, while it still reads. Returns what Run returned.
class InputDuringAnExportTest : public ActionFailuresTest {
 protected:
  int ExportGiving(const std::function<void()>& giveInput) {
    Load(MakeDatabase(dir.Child("big.sqlite"),
                      "create table rows(id integer primary key, body text);"
                      "with recursive c(i) as (select 1 union all select i + 1 from c where i < 100000)"
                      " insert into rows select i, printf('row %d', i) from c;"));
    TestDialogs().saveAnswers = {json};
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        seen = true;
        stillReading = TestDialogs().saveRequests.empty();
        giveInput();
      });
      window->btnJSON().Push();
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    int code = app->Run();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stillReading) << "the timer ran while the export read the database";
    EXPECT_NE(ReadFile(json).find("\"body\": \"row 100000\""), std::string::npos);
    return code;
  }
  FolderItemPtr json = dir.Child("JSONDump.json");
  bool seen = false, stillReading = false;
};

TEST_F(InputDuringAnExportTest, ClicksAndKeysAreDroppedAndACloseWaitsForItsEnd) {
  bool waitCursor = false, openAfterTheRequest = false;
  // The user clicks "Dump Database", presses space on "Excel Dump" and
  // closes the window.
  auto giveInput = [&] {
    waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QWidget* dump = window->btnDump().Widget();
    QPointF centre = QRectF(dump->rect()).center();
    QCoreApplication::postEvent(dump, new QMouseEvent(QEvent::MouseButtonPress, centre, dump->mapToGlobal(centre),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(dump, new QMouseEvent(QEvent::MouseButtonRelease, centre, dump->mapToGlobal(centre),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QWidget* excel = window->btnExcel().Widget();
    QCoreApplication::postEvent(excel, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QCoreApplication::postEvent(excel, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    // The window manager's close, as it arrives.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(window->WindowWidget(), &close);
    openAfterTheRequest = window->IsOpen();
  };
  EXPECT_EQ(ExportGiving(giveInput), 0) << "the close was carried out after the export";

  EXPECT_TRUE(waitCursor);
  EXPECT_TRUE(openAfterTheRequest);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_EQ(TestDialogs().saveRequests.size(), 1u) << "no second export started";
  EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, "JSONDump.json");
  EXPECT_FALSE(dir.Child("Dump_big.sql")->Exists());
  EXPECT_FALSE(dir.Child("ExcelDump.xlsx")->Exists());
}

TEST_F(InputDuringAnExportTest, QuitGivenWithTheKeyboardIsCarriedOutWhenTheExportHasEnded) {
  auto* quit = window->WindowWidget()->findChild<QAction*>("FileQuit");
  ASSERT_TRUE(quit);
  std::vector<bool> exportedAtQuit;
  QObject::connect(quit, &QAction::triggered, [&] { exportedAtQuit.push_back(json->Exists()); });
  // Ctrl+Q as the keyboard gives it, through the shortcuts.
  EXPECT_EQ(ExportGiving([&] { QTest::keyClick(window->WindowWidget(), Qt::Key_Q, Qt::ControlModifier); }), 0)
      << "the quit was carried out";
  EXPECT_EQ(exportedAtQuit, std::vector<bool>{true}) << "once, after the export";
  EXPECT_FALSE(window->IsOpen());
}

}  // namespace

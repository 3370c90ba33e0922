/*
 * Gives a test a fresh application object and an open window, with helpers that act through the
 * real widgets. Order matters in SetUp: the update check is replaced before Main::Instance(),
 * because opening the window runs it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/InfoBar.h"
#include "app/Main.h"
#include "app/MainMenuBar.h"
#include "framework/ui/Label.h"
#include "framework/ui/Listbox.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/WindowSplitter.h"
#include "schema/ROVoriZivu.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/logic/OpenDatabase.h"

// The main window opened on an application object, with the update check
// replaced by a recorder and the open-database state emptied.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Leftovers planted on purpose, so that a test can tell whether opening the window clears
    // them.
    ROVoriZivu::databaseName = "stale";
    ROVoriZivu::tableNames = {"stale"};
    Main::UpdateCheck = [this](const std::string& folder) {
      checks.push_back(folder);
      // The check runs inside Main::Instance(), before `window` is assigned, so the opening window
      // is taken from the window list.
      Main& opening = static_cast<Main&>(*WindowAt(0));
      versionAtCheck = opening.iBar().GetPanelText(2);
    };
    app = std::make_unique<App>();
    window = Main::Instance();
  }
  void TearDown() override {
    // The window is let go before the application object it was opened on.
    window.reset();
    app.reset();
  }

  // Loads a file through the load button with the dialog answering `file`.
  void Load(const FolderItemPtr& file) {
    // The answer is queued first, because pushing the button opens the dialog that takes it. A
    // null file means cancel.
    TestDialogs().openAnswers.push_back(file);
    window->loadDB().Push();
  }
  // AUTOINCREMENT makes SQLite add the sqlite_sequence table, so five tables exist although four
  // are created here.
  FolderItemPtr Shop() {
    return MakeDatabase(dir.Child("shop.backup.sqlite"),
                        "BEGIN;"
                        "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, price CURRENCY);"
                        "CREATE TABLE Zebra (a INT, b DOUBLE, c DATETIME, PRIMARY KEY (b, a));"
                        "CREATE TABLE apple (x);"
                        "CREATE TABLE \"it's\" (v STRING);"
                        "CREATE VIEW v_items AS SELECT * FROM items;"
                        "CREATE INDEX i_name ON items(name);"
                        "INSERT INTO items (name, price) VALUES ('pen', 1.5), ('ink', 2);"
                        "COMMIT;");
  }
  std::vector<std::string> Rows(const Listbox& list, int column = 0) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.ListCount(); ++row) rows.push_back(list.Cell(row, column));
    return rows;
  }
  // Clicks a row of the table list as the user does.
  void ClickTable(int row) {
    auto* tree = static_cast<QTreeWidget*>(window->lbTables().Widget());
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QRect cell = tree->visualRect(tree->model()->index(row, 0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The enabled state of generate, dump, JSON, Excel.
  std::vector<bool> Buttons() {
    return {window->btnGenerate().Enabled(), window->btnDump().Enabled(), window->btnJSON().Enabled(),
            window->btnExcel().Enabled()};
  }

  // Declared first and so destroyed last, after the members that may still use files in it.
  TempDir dir;
  OpenDatabase noDatabase;
  std::unique_ptr<App> app;
  std::shared_ptr<Main> window;
  std::vector<std::string> checks;
  std::string versionAtCheck;
};

/*
 * Presses the main window's four action buttons with queued dialog answers and checks what reaches
 * the disk and which dialogs were asked for. A test loads a database, pushes an answer into
 * TestDialogs, presses a button, then reads saveRequests, messages and the test folder. An answer
 * has to be queued before the press that uses it.
 */
#include "tests/app/MainWindowTestSupport.h"

namespace {

// Each action button writes its file where the save dialog points.
TEST_F(MainWindowTest, EachActionButtonWritesItsFile) {
  Load(Shop());
  struct Case {
    PushButton& (Main::*button)() const;
    const char* filter;
    const char* defaultName;
    const char* expectedStart;  // the file's first bytes
    const char* expectedText;   // somewhere in the file
  };
  const Case cases[] = {
      {&Main::btnGenerate, "*.xml", "db_shop.xml", "<?xml", "items"},
      {&Main::btnDump, "*.sql", "Dump_shop.sql", "", "insert into items"},
      {&Main::btnJSON, ".json", "JSONDump.json", "{", "\"DatabaseName\""},
      {&Main::btnExcel, "*.xlsx", "ExcelDump.xlsx", "PK", ""},
  };
  for (const Case& c : cases) {
    // Cleared each round, so the size check counts this button's dialog alone and index 0 is its
    // request.
    TestDialogs().saveRequests.clear();
    FolderItemPtr file = dir.Child(c.defaultName);
    TestDialogs().saveAnswers.push_back(file);
    ((*window).*c.button)().Push();
    ASSERT_EQ(TestDialogs().saveRequests.size(), 1u) << c.defaultName;
    EXPECT_EQ(TestDialogs().saveRequests[0].filter, c.filter);
    EXPECT_EQ(TestDialogs().saveRequests[0].defaultName, c.defaultName);
    ASSERT_TRUE(file->Exists()) << c.defaultName;
    std::string content = ReadFile(file);
    // A search limited to position 0 can match only at the very start, so a result of 0 means the
    // content begins with expectedStart.
    EXPECT_EQ(content.rfind(c.expectedStart, 0), 0u) << c.defaultName;
    EXPECT_NE(content.find(c.expectedText), std::string::npos) << c.defaultName;
  }
  EXPECT_TRUE(TestDialogs().messages.empty());
}

TEST_F(MainWindowTest, CancellingAnActionsDialogWritesNothing) {
  Load(Shop());
  for (auto button : {&Main::btnGenerate, &Main::btnDump, &Main::btnJSON, &Main::btnExcel}) {
    // A null answer stands for a cancelled dialog.
    TestDialogs().saveAnswers.push_back(nullptr);
    ((*window).*button)().Push();
  }
  EXPECT_EQ(TestDialogs().saveRequests.size(), 4u);
  EXPECT_TRUE(dir.Folder()->Children().size() == 1u) << "only the database is there";
  EXPECT_TRUE(TestDialogs().messages.empty());
}

TEST_F(MainWindowTest, TheDumpsActOnThePreviousDatabaseAfterACancelledLoad) {
  Load(Shop());
  // The cancelled load leaves the shop database open for the dump but disables the generator.
  Load(nullptr);
  FolderItemPtr file = dir.Child("Dump_shop.sql");
  TestDialogs().saveAnswers.push_back(file);
  window->btnDump().Push();
  EXPECT_NE(ReadFile(file).find("CREATE TABLE"), std::string::npos);
  EXPECT_EQ(TestDialogs().saveRequests.at(0).defaultName, "Dump_shop.sql");
  TestDialogs().saveAnswers.push_back(dir.Child("never.xml"));
  // The request count stays at 1, the dump's own, and the answer queued above is not used.
  window->btnGenerate().Push();  // disabled: no dialog
  EXPECT_EQ(TestDialogs().saveRequests.size(), 1u);
}

}  // namespace

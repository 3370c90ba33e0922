#include <gtest/gtest.h>

#include "framework/core/Date.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/StagedFile.h"
#include "framework/core/Streams.h"
#include "tests/support/Fixtures.h"

TEST(Streams, WriteReadAndErrors) {
  TempDir dir;
  auto file = dir.Child("a.txt");
  auto out = TextOutputStream::Create(file);
  out->WriteLine("one");
  out->Write("two\r\n");
  out->Close();
  auto in = TextInputStream::Open(file);
  EXPECT_EQ(in->ReadLine(), "one");
  EXPECT_EQ(in->ReadLine(), "two");
  EXPECT_TRUE(in->IsEOF());
  EXPECT_THROW(TextInputStream::Open(dir.Child("missing")), IOException);
  EXPECT_THROW(TextInputStream::Open(dir.Folder()), IOException);
  EXPECT_THROW(TextInputStream::Open(nullptr), NilObjectException);
}

TEST(StagedFile, ReplacesOnlyWhenCommitted) {
  TempDir dir;
  auto target = WriteFile(dir.Child("out.sql"), "old");
  {
    StagedFile staged(target);
    staged.Write("half");
  }  // released without commit: a failure or a cancel
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(dir.Folder()->Count(), 1u);
  {
    StagedFile staged(target);
    staged.Write("new");
    staged.Commit();
  }
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(dir.Folder()->Count(), 1u);
}

TEST(StagedFile, StagedInTemporaryFolderMovesIntoPlaceLater) {
  TempDir dir;
  StagedFile staged;
  staged.Write("{}");
  EXPECT_TRUE(FolderItem::FromPath(staged.TemporaryPath())->Exists());
  staged.Commit(dir.Child("x.json"));
  EXPECT_EQ(ReadFile(dir.Child("x.json")), "{}");
  EXPECT_FALSE(FolderItem::FromPath(staged.TemporaryPath())->Exists());
}

TEST(TemporaryItems, AreUniqueAndExist) {
  auto a = GetTemporaryFolderItem();
  auto b = GetTemporaryFolderItem();
  EXPECT_NE(a->NativePath(), b->NativePath());
  EXPECT_TRUE(a->Exists());
  EXPECT_EQ(a->Length(), 0);
  a->Delete();
  b->Delete();
}

TEST(Date, ParsesSqlTextOnly) {
  auto d = Date::FromSQLText("2024-02-29 13:05:09");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->SQLDateTime(), "2024-02-29 13:05:09");
  EXPECT_EQ(Date::FromSQLText("2024-02-29")->SQLDateTime(), "2024-02-29 00:00:00");
  EXPECT_TRUE(Date::FromSQLText("2024-02-29T01:02:03.456"));
  EXPECT_EQ(Date::FromSQLText("2024-01-05T10:11:12Z")->SQLDateTime(), "2024-01-05 10:11:12");
  EXPECT_EQ(Date::FromSQLText("2024-01-05 10:11z")->SQLDateTime(), "2024-01-05 10:11:00");
  EXPECT_EQ(Date::FromSQLText("2024-01-05T10:11:12.5Z")->SQLDateTime(), "2024-01-05 10:11:12");
  for (const char* bad : {"", "2023-02-29", "2024-13-01", "yesterday", "2024-01-01 25:00:00", "2024-1-1", "2024-01-05Z",
                          "2024-01-05T10:11:12ZZ", "2024-01-05T10:11:12+02:00"})
    EXPECT_FALSE(Date::FromSQLText(bad)) << bad;
  EXPECT_EQ(Date(1904, 1, 2).TotalSeconds(), 86400);
  // The fraction of a second is kept to the nanosecond, apart from the
  // date-and-time text.
  const std::pair<const char*, int> fractions[] = {
      {"2021-03-04 17:44:33.606", 606000000},        {"2021-03-04 17:44:33.999", 999000000},
      {"2024-01-05T10:11:12.5Z", 500000000},         {"2024-01-05 10:11:12.000000001", 1},
      {"2024-01-05 10:11:12.1234567899", 123456789}, {"2024-01-05 10:11:12", 0}};
  for (const auto& [text, nanosecond] : fractions) {
    auto date = Date::FromSQLText(text);
    ASSERT_TRUE(date) << text;
    EXPECT_EQ(date->Nanosecond(), nanosecond) << text;
    EXPECT_EQ(date->SQLDateTime(), std::string(text).substr(0, 19).replace(10, 1, " ")) << text;
  }
  EXPECT_EQ(Date(1904, 1, 2, 0, 0, 1, 250000000).TotalSeconds(), 86401.25);
  // Short and out-of-range years keep their printf form.
  EXPECT_EQ(Date(42, 7, 4, 9, 0, 5).SQLDateTime(), "0042-07-04 09:00:05");
  EXPECT_EQ(Date(9999, 12, 31).SQLDate(), "9999-12-31");
  EXPECT_EQ(Date(12345, 1, 2).SQLDate(), "12345-01-02");
  EXPECT_EQ(Date(-5, 1, 2, 3, 4, 5).SQLDateTime(), "-005-01-02 03:04:05");
}

/*
 * Checks text streams, staged writing, temporary items and date parsing, the first three against
 * the real file system. Data written to a StagedFile reaches its destination only through Commit;
 * until then, or after a failure, the old file must stand and no temporary file may be left.
 * FailureOf turns an IOException into its text, which is compared with the one CannotWrite builds.
 * Several tests run the same expectations over both entries of kStagings, so a change to one way
 * of staging has to hold for the other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "framework/core/Date.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/StagedFile.h"
#include "framework/core/Streams.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PermissionBits.h"

namespace fs = std::filesystem;

TEST(Streams, WriteReadAndErrors) {
  TempDir dir;
  auto file = dir.Child("a.txt");
  auto out = TextOutputStream::Create(file);
  out->WriteLine("one");
  out->Write("two\r\n");
  out->Close();
  auto in = TextInputStream::Open(file);
  // ReadLine drops the line ending, CR LF included, and the ending of the last line does not open
  // another, empty line.
  EXPECT_EQ(in->ReadLine(), "one");
  EXPECT_EQ(in->ReadLine(), "two");
  EXPECT_TRUE(in->IsEOF());
  EXPECT_THROW(TextInputStream::Open(dir.Child("missing")), IOException);
  EXPECT_THROW(TextInputStream::Open(dir.Folder()), IOException);
  // A null item is told apart from a file that cannot be opened by the type of the exception.
  EXPECT_THROW(TextInputStream::Open(nullptr), NilObjectException);
}

TEST(StagedFile, ReplacesOnlyWhenCommitted) {
  TempDir dir;
  auto target = WriteFile(dir.Child("out.sql"), "old");
  {
    // The inner braces matter: the staged file is given up when the scope ends, and the checks
    // below look at what that leaves behind.
    StagedFile staged(target);
    staged.Write("half");
  }  // released without commit: a failure or a cancel
  EXPECT_EQ(ReadFile(target), "old");
  // Only out.sql itself is left, so the temporary file is gone.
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
  // The path can still be asked for after Commit; nothing is there any more, since the file was
  // moved and not copied.
  EXPECT_FALSE(FolderItem::FromPath(staged.TemporaryPath())->Exists());
}

// The destination is what the user chose; the temporary file is not.
std::string CannotWrite(const FolderItemPtr& file, int error) {
  return "Cannot write \"" + file->NativePath() + "\": " + std::strerror(error);
}

TEST(StagedFile, WritesThroughSymbolicLinksAndKeepsThem) {
  TempDir dir;
  fs::create_directory(dir.Path() + "/real");
  auto target = WriteFile(dir.Child("real")->Child("target.sql"), "old");
  struct Case {
    const char* link;
    const char* pointsTo;  // as stored in the link
    // The file at the end of the links, where the data must arrive; for the dangling link it does
    // not exist beforehand.
    FolderItemPtr written;
  };
  // The order matters: chain.sql leads to relative.sql, which the first case has made by then, and
  // through it to real/target.sql.
  const Case cases[] = {
      {"relative.sql", "real/target.sql", target},
      {"absolute.sql", nullptr, target},
      {"chain.sql", "relative.sql", target},
      {"dangling.sql", "real/new.sql", dir.Child("real")->Child("new.sql")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // A null pointsTo stands for the absolute path of the target, known only once the TempDir
    // exists.
    std::string pointsTo = c.pointsTo ? c.pointsTo : target->NativePath();
    auto link = dir.Child(c.link);
    fs::create_symlink(pointsTo, link->Path());
    StagedFile staged(link);
    staged.Write(std::string("through ") + c.link);
    staged.Commit();
    EXPECT_TRUE(link->IsSymlink());
    EXPECT_EQ(fs::read_symlink(link->Path()).string(), pointsTo);
    EXPECT_EQ(ReadFile(c.written), std::string("through ") + c.link);
    // Neither the folder of the link nor that of its target may keep a hidden file, whichever of
    // them held the staged data.
    for (const auto& folder : {dir.Folder(), dir.Child("real")})
      for (const auto& item : folder->Children()) EXPECT_NE(item->Name().front(), '.') << item->NativePath();
  }
}

// The message of the IOException that step raises; empty when none.
std::string FailureOf(const std::function<void()>& step) {
  // Other exceptions pass through and fail the test. An empty result fails it too wherever a
  // message is expected.
  try {
    step();
  } catch (const IOException& error) {
    return error.Message();
  }
  return "";
}

TEST(StagedFile, FailuresNameTheChosenFile) {
  TempDir dir;
  auto readOnly = dir.Child("read-only");
  readOnly->CreateAsFolder();
  auto kept = WriteFile(readOnly->Child("out.sql"), "old");
  // Comes after the file is written: 0555 takes away write permission, and from then on no entry
  // of the folder can be added or replaced.
  readOnly->SetPermissions(0555);
  {
    // EACCES comes only where permission bits apply to the process, which they do not for root, so
    // both expectations stay within the lifetime of this object.
    PermissionBitsBind bound;
    EXPECT_EQ(FailureOf([&] { StagedFile staged(kept); }), CannotWrite(kept, EACCES));
    // Staged elsewhere, then moved in.
    EXPECT_EQ(FailureOf([&] {
                // Staging succeeds here and only Commit fails, yet the message must name the
                // destination and not the temporary file.
                StagedFile staged;
                staged.Write("{}");
                staged.Commit(kept);
              }),
              CannotWrite(kept, EACCES));
  }
  EXPECT_EQ(ReadFile(kept), "old");
  EXPECT_EQ(readOnly->Count(), 1u);
  // The parent folder does not exist, so the constructor fails already, before anything is
  // written.
  auto missing = dir.Child("missing")->Child("out.sql");
  EXPECT_EQ(FailureOf([&] { StagedFile staged(missing); }), CannotWrite(missing, ENOENT));
}

// Both ways a file is staged: beside its destination, or in the temporary
// folder before the destination is known.
const std::pair<const char*, std::function<void(const FolderItemPtr&)>> kStagings[] = {
    {"beside",
     [](const FolderItemPtr& destination) {
       StagedFile staged(destination);
       staged.Write("new");
       staged.Commit();
     }},
    {"in the temporary folder",
     [](const FolderItemPtr& destination) {
       StagedFile staged;
       staged.Write("new");
       staged.Commit(destination);
     }},
};

// Gives the permission bits with setuid, setgid and sticky, but without the file type. stat
// follows links, so a link gives the mode of its target.
mode_t ModeOf(const FolderItemPtr& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file->Path().c_str(), &info), 0) << file->NativePath();
  return info.st_mode & 07777;
}

TEST(StagedFile, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualMode) {
  // With this mask a new file gets 0666 without 027, which is 0640, the mode expected below. The
  // mask belongs to the whole process and is therefore put back at the end.
  mode_t previousMask = ::umask(027);
  struct Case {
    const char* name;
    int existingMode;  // -1: no file yet
    const char* linkTo;
  };
  const Case cases[] = {
      {"private.sql", 0600, nullptr},          // only its owner may read it
      {"link.sql", 0600, "real/private.sql"},  // the file the link leads to
      {"unusual.sql", 0751, nullptr},          // every bit kept as it was
      {"new.sql", -1, nullptr},                // the usual mode for new files
      {"dangling.sql", -1, "real/new.sql"},    // a new file the link names
  };

  for (const auto& [staging, write] : kStagings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", staged " + staging);
      // A fresh folder for each case, because two of them use the name private.sql and a new file
      // must not find an old one.
      TempDir dir;
      fs::create_directory(dir.Path() + "/real");
      auto chosen = dir.Child(c.name);
      auto written = c.linkTo ? dir.Child(c.linkTo) : chosen;
      if (c.linkTo) fs::create_symlink(c.linkTo, chosen->Path());
      if (c.existingMode >= 0) {
        WriteFile(written, "old");
        // chmod ignores the mask, so 0751 is set exactly; applying 027 to it would give 0750,
        // which is how a lost bit would show.
        ASSERT_EQ(::chmod(written->Path().c_str(), static_cast<mode_t>(c.existingMode)), 0);
      }
      write(chosen);
      EXPECT_EQ(ReadFile(written), "new");
      EXPECT_EQ(ModeOf(written), c.existingMode >= 0 ? static_cast<mode_t>(c.existingMode) : 0640);
      EXPECT_EQ(chosen->IsSymlink(), c.linkTo != nullptr);
    }
  }
  ::umask(previousMask);
}

// Renaming onto the last link of a loop would turn it into a file.
TEST(StagedFile, ALoopOfLinksFailsAndLeavesTheLinks) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> loops = {
      {{"loop_a", "loop_b"}, {"loop_b", "loop_a"}},
      {{"self", "self"}},
  };
  for (const auto& [staging, write] : kStagings) {
    for (const auto& loop : loops) {
      SCOPED_TRACE(std::string(loop.front().first) + ", staged " + staging);
      TempDir dir;
      // The temporary folder may hold files of other programs, so the count is compared with this
      // one and not with zero.
      size_t temporaries = SpecialFolder::Temporary()->Count();
      for (const auto& [link, target] : loop) fs::create_symlink(target, dir.Path() + "/" + link);
      auto chosen = dir.Child(loop.front().first);
      // Both ways of staging must give the same message, though one knows the destination from the
      // start and the other only at Commit.
      EXPECT_EQ(FailureOf([&] { write(chosen); }), CannotWrite(chosen, ELOOP));
      for (const auto& [link, target] : loop) {
        // Looks at each link itself without following it, which would fail in a loop.
        EXPECT_TRUE(fs::is_symlink(dir.Path() + "/" + link)) << link;
        EXPECT_EQ(fs::read_symlink(dir.Path() + "/" + link).string(), target);
      }
      EXPECT_EQ(dir.Folder()->Count(), loop.size());
      EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
    }
  }
}

// A file that cannot grow (the disk is full, or the size limit is reached)
// fails while the data is written.
TEST(StagedFile, AFullDiskNamesTheChosenFileOrTheTemporaryFolder) {
  TempDir dir;
  auto kept = WriteFile(dir.Child("out.sql"), "old");
  size_t temporaries = SpecialFolder::Temporary()->Count();
  const std::string chunk(1 << 20, 'x');
  // Writes 4 MiB, far beyond the limit of 64 KiB set below. An error counts whether Write or
  // Commit raises it.
  auto writeTooMuch = [&](StagedFile& staged) {
    for (int i = 0; i < 4; ++i) staged.Write(chunk);
    staged.Commit(kept);
  };
  std::string beside, inTemporaryFolder;
  {
    // The messages are only collected under the limit and compared after it has ended, so that
    // nothing but the two stagings writes while it holds.
    FileSizeLimit limit(1 << 16);
    beside = FailureOf([&] {
      StagedFile staged(kept);
      writeTooMuch(staged);
    });
    inTemporaryFolder = FailureOf([&] {
      StagedFile staged;
      writeTooMuch(staged);
    });
  }
  EXPECT_EQ(beside, CannotWrite(kept, EFBIG));
  // No destination is known while this data is written, so the message can name only the temporary
  // folder.
  EXPECT_EQ(inTemporaryFolder, "Cannot write in the temporary folder \"" + SpecialFolder::Temporary()->NativePath() +
                                   "\": " + std::strerror(EFBIG));
  EXPECT_EQ(ReadFile(kept), "old");
  EXPECT_EQ(dir.Folder()->Count(), 1u);
  EXPECT_EQ(SpecialFolder::Temporary()->Count(), temporaries);
}

TEST(TemporaryItems, AreUniqueAndExist) {
  auto a = GetTemporaryFolderItem();
  auto b = GetTemporaryFolderItem();
  EXPECT_NE(a->NativePath(), b->NativePath());
  EXPECT_TRUE(a->Exists());
  EXPECT_EQ(a->Length(), 0);
  // The items are real, empty files, so the test has to delete them itself.
  a->Delete();
  b->Delete();
}

TEST(Date, ParsesSqlTextOnly) {
  auto d = Date::FromSQLText("2024-02-29 13:05:09");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->SQLDateTime(), "2024-02-29 13:05:09");
  EXPECT_EQ(Date::FromSQLText("2024-02-29")->SQLDateTime(), "2024-02-29 00:00:00");
  EXPECT_TRUE(Date::FromSQLText("2024-02-29T01:02:03.456"));
  // A final Z, in either case, is accepted and does not shift the time; missing seconds read as
  // zero.
  EXPECT_EQ(Date::FromSQLText("2024-01-05T10:11:12Z")->SQLDateTime(), "2024-01-05 10:11:12");
  EXPECT_EQ(Date::FromSQLText("2024-01-05 10:11z")->SQLDateTime(), "2024-01-05 10:11:00");
  EXPECT_EQ(Date::FromSQLText("2024-01-05T10:11:12.5Z")->SQLDateTime(), "2024-01-05 10:11:12");
  // Refused are days and months that do not exist, an hour of 25, fields of one digit, a Z without
  // a time or doubled, and an offset from UTC.
  for (const char* bad : {"", "2023-02-29", "2024-13-01", "yesterday", "2024-01-01 25:00:00", "2024-1-1", "2024-01-05Z",
                          "2024-01-05T10:11:12ZZ", "2024-01-05T10:11:12+02:00"})
    EXPECT_FALSE(Date::FromSQLText(bad)) << bad;
  // Seconds count from the start of 1904, so one day later is 86400.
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
    // Digits after the ninth are cut off, not rounded: .1234567899 gives 123456789 and not
    // 123456790.
    EXPECT_EQ(date->Nanosecond(), nanosecond) << text;
    // The expected text is the first 19 characters, with the T at index 10, if there is one,
    // turned into a space.
    EXPECT_EQ(date->SQLDateTime(), std::string(text).substr(0, 19).replace(10, 1, " ")) << text;
  }
  EXPECT_EQ(Date(1904, 1, 2, 0, 0, 1, 250000000).TotalSeconds(), 86401.25);
  // Short and out-of-range years keep their printf form.
  EXPECT_EQ(Date(42, 7, 4, 9, 0, 5).SQLDateTime(), "0042-07-04 09:00:05");
  EXPECT_EQ(Date(9999, 12, 31).SQLDate(), "9999-12-31");
  EXPECT_EQ(Date(12345, 1, 2).SQLDate(), "12345-01-02");
  // The sign counts towards the width of four, so -5 is written as -005.
  EXPECT_EQ(Date(-5, 1, 2, 3, 4, 5).SQLDateTime(), "-005-01-02 03:04:05");
}

/*
 * Exercises the archive shell on real files, in its event mode and in its synchronous one. In
 * event mode a Recorder counts the outcomes and keeps the items they pass; a test starts an
 * operation, waits for the first outcome, then looks at the counters and at what is on disk. The
 * synchronous test reads the error code instead and expects no events. Archives with awkward names
 * or links come from MakeZip, which writes them as given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"
#include "tests/updater/ZipFixture.h"
#include "updater/OvraException.h"
#include "updater/ZipShell.h"

namespace fs = std::filesystem;

namespace {
// Records the events of an asynchronous archive shell.
struct Recorder {
  Ovra::ZipShell shell;
  int errors = 0, decompressed = 0, compressed = 0;
  FolderItemPtr archive, destination;
  // Taken inside the completion event, where the shell must still report Decompressing; it turns
  // Idle only after the handler has returned.
  Ovra::ZipShell::Operation operationDuringEvent = Ovra::ZipShell::Operation::Idle;

  Recorder() {
    shell.Mode = 1;
    shell.Error = [this] { ++errors; };
    shell.DecompressCompleted = [this](const FolderItemPtr& zip, const FolderItemPtr& to) {
      ++decompressed;
      archive = zip;
      destination = to;
      operationDuringEvent = shell.CurrentOperation();
    };
    shell.CompressCompleted = [this](const FolderItemPtr& zip) {
      ++compressed;
      archive = zip;
    };
  }
  // Adds up all three counters, so an unexpected outcome ends the wait as well and the test then
  // fails on the counter that is wrong, not on a time-out.
  bool WaitForOutcome() {
    return WaitUntil([this] { return errors + decompressed + compressed > 0; });
  }
};

// Holds what a round trip through an archive can lose: an execute bit, a name with a space and a
// symbolic link. Current names its neighbour MacOS by a relative path, so it stays within the
// bundle wherever that is unpacked.
void MakeBundle(const std::string& root) {
  fs::create_directories(root + "/Foo.app/Contents/MacOS");
  fs::create_directories(root + "/Foo.app/Contents/Resources");
  WriteFile(FolderItem::FromPath(root + "/Foo.app/Contents/MacOS/Foo"), "#!/bin/sh\n");
  ::chmod((root + "/Foo.app/Contents/MacOS/Foo").c_str(), 0755);
  WriteFile(FolderItem::FromPath(root + "/Foo.app/Contents/Resources/read me.txt"), "notes");
  fs::create_symlink("MacOS", root + "/Foo.app/Contents/Current");
}
}  // namespace

TEST(ZipShell, PacksAndUnpacksABundleKeepingModesAndInnerLinks) {
  TempDir dir;
  MakeBundle(dir.Path() + "/src");
  Recorder packer;
  packer.shell.Compress(FolderItem::FromPath(dir.Path() + "/src/Foo.app"), dir.Folder());
  ASSERT_TRUE(packer.WaitForOutcome());
  ASSERT_EQ(packer.compressed, 1);
  EXPECT_EQ(packer.archive->NativePath(), dir.Path() + "/Foo.app.zip");
  EXPECT_EQ(packer.shell.CurrentOperation(), Ovra::ZipShell::Operation::Idle);
  EXPECT_EQ(packer.shell.ContentsOf(packer.archive), "Foo.app");

  Recorder unpacker;
  auto destination = dir.Child("decompressed");
  unpacker.shell.Decompress(packer.archive, destination);
  // In this mode the call returns before the work is done, so the operation shows as running here.
  EXPECT_EQ(unpacker.shell.CurrentOperation(), Ovra::ZipShell::Operation::Decompressing);
  ASSERT_TRUE(unpacker.WaitForOutcome());
  ASSERT_EQ(unpacker.decompressed, 1);
  EXPECT_EQ(unpacker.archive, packer.archive);
  EXPECT_NE(unpacker.destination, destination);  // made anew from its path
  EXPECT_EQ(unpacker.destination->NativePath(), destination->NativePath());
  EXPECT_EQ(unpacker.operationDuringEvent, Ovra::ZipShell::Operation::Decompressing);
  EXPECT_EQ(unpacker.shell.CurrentOperation(), Ovra::ZipShell::Operation::Idle);
  std::string app = destination->NativePath() + "/Foo.app/Contents";
  EXPECT_EQ(ReadFile(FolderItem::FromPath(app + "/Resources/read me.txt")), "notes");
  EXPECT_TRUE((fs::status(app + "/MacOS/Foo").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE(fs::is_symlink(app + "/Current"));
}

TEST(ZipShell, UnpacksBesideTheArchiveWithoutDestination) {
  TempDir dir;
  auto zip = WriteFile(dir.Child("a.zip"), MakeZip({{"Bar.app/x.txt", "x"}}));
  Recorder unpacker;
  unpacker.shell.Decompress(zip, nullptr);
  ASSERT_TRUE(unpacker.WaitForOutcome());
  EXPECT_EQ(unpacker.decompressed, 1);
  EXPECT_EQ(unpacker.destination->NativePath(), dir.Path());
  EXPECT_EQ(ReadFile(dir.Child("Bar.app")->Child("x.txt")), "x");
  // This archive has no entry for the folder itself, so the listing gives the file's whole path,
  // unlike the packed bundle above, which is listed as Foo.app.
  EXPECT_EQ(unpacker.shell.ContentsOf(zip), "Bar.app/x.txt");
}

TEST(ZipShell, RefusesArchivesThatWouldWriteOutsideTheDestination) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
  };
  TempDir dir;
  std::string outside = dir.Path() + "/outside";
  fs::create_directories(outside);
  const std::vector<Case> cases = {
      {"parent", {{"ok.txt", "1"}, {"../evil.txt", "2"}}},
      {"inner parent", {{"sub/../../evil.txt", "2"}}},
      {"absolute", {{outside + "/evil.txt", "2"}}},
      {"backslash", {{"..\\evil.txt", "2"}}},
      {"link out", {{"out", outside, 0120777}}},
      {"relative link out", {{"up", "../outside", 0120777}}},
      {"chained links", {{"y", ".", 0120777}, {"x", "y/..", 0120777}}},
      // The unpacker stores these links under other names than the archive
      // lists ("ab", "link", "x"): they must be found all the same.
      {"link with a control character", {{"a\nb", outside, 0120777}}},
      {"link with a version suffix", {{"link;1", outside, 0120777}}},
      {"link with a dropped byte", {{"x\xff", outside, 0120777}}},
      {"empty archive", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer difference is the case's index, so "parent" works under 0 and "empty archive"
    // under 10, and no case finds another's leftovers.
    std::string base = dir.Path() + "/" + std::to_string(&c - cases.data());
    fs::create_directories(base);
    auto zip = WriteFile(FolderItem::FromPath(base + "/a.zip"), MakeZip(c.entries));
    Recorder unpacker;
    unpacker.shell.Decompress(zip, FolderItem::FromPath(base + "/dest"));
    ASSERT_TRUE(unpacker.WaitForOutcome());
    EXPECT_EQ(unpacker.errors, 1);
    EXPECT_EQ(unpacker.decompressed, 0);
    EXPECT_EQ(unpacker.shell.CurrentOperation(), Ovra::ZipShell::Operation::Idle);
    EXPECT_FALSE(fs::exists(base + "/evil.txt"));
    EXPECT_FALSE(fs::exists(outside + "/evil.txt"));
    // A refused archive must leave no link either, under its listed name or the one it is unpacked
    // as. is_symlink does not follow the link, so it would also notice one whose target is
    // missing.
    for (const char* link : {"out", "up", "x", "ab", "link"}) EXPECT_FALSE(fs::is_symlink(base + "/dest/" + link));
  }
}

TEST(ZipShell, LinksThatWereInTheDestinationBeforeAreLeftAlone) {
  TempDir dir;
  fs::create_directories(dir.Path() + "/dest/sub");
  // This link leads out of the destination, which would get an archive refused if the archive had
  // brought it. Here it was there first, so it must neither cause an error nor be removed.
  fs::create_symlink("/usr", dir.Path() + "/dest/sub/mine");
  auto zip = WriteFile(dir.Child("a.zip"), MakeZip({{"sub/f", "x"}, {"inner", "sub/f", 0120777}}));
  Recorder unpacker;
  unpacker.shell.Decompress(zip, dir.Child("dest"));
  ASSERT_TRUE(unpacker.WaitForOutcome());
  EXPECT_EQ(unpacker.decompressed, 1);
  EXPECT_EQ(fs::read_symlink(dir.Path() + "/dest/sub/mine"), "/usr");
  // Reading through inner reaches sub/f, so a link from the archive that stays inside the
  // destination is kept.
  EXPECT_EQ(ReadFile(FolderItem::FromPath(dir.Path() + "/dest/inner")), "x");
}

TEST(ZipShell, SynchronousModeReportsThroughErrorCodeOnly) {
  TempDir dir;
  Ovra::ZipShell shell;
  int events = 0;
  shell.Error = [&] { ++events; };
  shell.DecompressCompleted = [&](const FolderItemPtr&, const FolderItemPtr&) { ++events; };
  auto bad = WriteFile(dir.Child("bad.zip"), MakeZip({{"../evil", "x"}}));
  shell.Decompress(bad, dir.Child("d1"));
  EXPECT_EQ(shell.ErrorCode(), Ovra::ZipShell::kRefusedArchive);
  auto good = WriteFile(dir.Child("good.zip"), MakeZip({{"f", "x"}}));
  shell.Decompress(good, dir.Child("d2"));
  // The same shell has just refused an archive, so 0 here also shows that the code of an earlier
  // failure does not stick.
  EXPECT_EQ(shell.ErrorCode(), 0);
  EXPECT_EQ(ReadFile(dir.Child("d2")->Child("f")), "x");
  auto broken = WriteFile(dir.Child("broken.zip"), "not a zip");
  shell.Decompress(broken, dir.Child("d3"));
  EXPECT_NE(shell.ErrorCode(), 0);
  // The condition is never true, so this merely lets 50 ms pass, in which a stray event could
  // still arrive and be counted.
  WaitUntil([] { return false; }, 50);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(shell.CurrentOperation(), Ovra::ZipShell::Operation::Idle);
  EXPECT_THROW(shell.Decompress(nullptr, dir.Folder()), NilObjectException);
}

// Two dots count only as a whole component: ..foo and a/b..c/d pass, while a/.. is refused
// although it would stay inside. An empty name, a leading slash, a backslash and a control
// character are refused too.
TEST(ZipShell, EntryNameRules) {
  for (const char* name : {"Foo.app/", "a/b..c/d", "..foo", "x/.../y", "read me.txt"})
    EXPECT_TRUE(Ovra::IsSafeArchiveEntryName(name)) << name;
  for (const char* name : {"", "/etc/passwd", "..", "../x", "a/../../x", "a/..", "a\\b", "a\x01z"})
    EXPECT_FALSE(Ovra::IsSafeArchiveEntryName(name)) << name;
}

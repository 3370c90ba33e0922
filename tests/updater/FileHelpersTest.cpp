/*
 * Runs the updater's file helpers and the hex codec against real files in scratch folders.
 * Permission checks go through RunUnprivileged, because root passes over the mode bits they depend
 * on; when it returns false the test is skipped rather than passed. The executable override is
 * shared by the whole process, so the bundle test sets it back to null before it ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "framework/core/ExecutableFile.h"
#include "framework/crypto/Hex.h"
#include "framework/crypto/MD5Digest.h"
#include "tests/support/Fixtures.h"
#include "tests/updater/Unprivileged.h"
#include "updater/FileHelpers.h"

namespace fs = std::filesystem;

namespace {
FolderItemPtr MakeFile(const std::string& path, const std::string& content = "x") {
  fs::create_directories(fs::path(path).parent_path());
  return WriteFile(FolderItem::FromPath(path), content);
}
void ReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }
}  // namespace

TEST(FileHelpers, BundleIsTheFolderAboveContents) {
  TempDir dir;
  auto exe = MakeFile(dir.Path() + "/A.app/Contents/MacOS/A");
  EXPECT_EQ(Ovra::BundleOfExecutable(exe)->NativePath(), dir.Path() + "/A.app");
  auto lower = MakeFile(dir.Path() + "/B.app/contents/MacOS/B");
  EXPECT_EQ(Ovra::BundleOfExecutable(lower)->NativePath(), dir.Path() + "/B.app");
  // No bundle: the walk stops at the root instead of running past it.
  EXPECT_EQ(Ovra::BundleOfExecutable(MakeFile(dir.Path() + "/bin/tool")), nullptr);

  // With the override set, the answer is the bundle A.app, not the executable inside it.
  OverrideExecutableFile(exe);
  EXPECT_EQ(Ovra::TrueExecutableFile()->NativePath(), dir.Path() + "/A.app");
  OverrideExecutableFile(nullptr);
  EXPECT_EQ(Ovra::TrueExecutableFile(), nullptr);  // the test program lies in no bundle
}

TEST(FileHelpers, WriteabilityOfTreesAsAnOrdinaryUser) {
  bool ran = RunUnprivileged([](const std::string& root) {
    EXPECT_FALSE(Ovra::IsWriteableRecursive(nullptr));
    auto file = MakeFile(root + "/file");
    EXPECT_TRUE(Ovra::IsWriteableRecursive(file));
    auto locked = MakeFile(root + "/locked");
    ReadOnly(locked->NativePath());
    EXPECT_FALSE(Ovra::IsWriteableRecursive(locked));

    fs::create_directories(root + "/empty");
    EXPECT_TRUE(Ovra::IsWriteableRecursive(FolderItem::FromPath(root + "/empty")));

    MakeFile(root + "/tree/a/b/c/deep");
    MakeFile(root + "/tree/a/side");
    auto tree = FolderItem::FromPath(root + "/tree");
    EXPECT_TRUE(Ovra::IsWriteableRecursive(tree));
    // Only the deepest file changes and the folders above it stay writeable, so a false here shows
    // that the walk reaches the leaves.
    ReadOnly(root + "/tree/a/b/c/deep");
    EXPECT_FALSE(Ovra::IsWriteableRecursive(tree));

    // A link to something read-only elsewhere does not make the tree read-only.
    fs::create_symlink(root + "/locked", root + "/empty/link");
    EXPECT_TRUE(Ovra::IsWriteableRecursive(FolderItem::FromPath(root + "/empty")));
  });
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user here";
}

TEST(FileHelpers, DeleteLeavesReadOnlyItemsAndTheFoldersAboveThem) {
  bool ran = RunUnprivileged([](const std::string& root) {
    MakeFile(root + "/t/keep/locked");
    MakeFile(root + "/t/keep/sibling");
    MakeFile(root + "/t/gone/deep/file");
    MakeFile(root + "/t/top");
    // Unlinking a file needs write permission on its folder, not on the file, so the system would
    // let locked go. It stays because the helper itself spares read-only items, and keep then
    // stays because it is not empty.
    ReadOnly(root + "/t/keep/locked");
    Ovra::DeleteRecursive(FolderItem::FromPath(root + "/t"));
    EXPECT_TRUE(fs::exists(root + "/t/keep/locked"));
    EXPECT_FALSE(fs::exists(root + "/t/keep/sibling"));
    EXPECT_FALSE(fs::exists(root + "/t/gone"));
    EXPECT_FALSE(fs::exists(root + "/t/top"));
    EXPECT_TRUE(fs::exists(root + "/t/keep"));
  });
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user here";
}

TEST(FileHelpers, DeleteRemovesTreesButNeverFollowsLinks) {
  TempDir dir;
  MakeFile(dir.Path() + "/outside/precious");
  MakeFile(dir.Path() + "/t/a/b/file");
  fs::create_directory_symlink(dir.Path() + "/outside", dir.Path() + "/t/a/link");
  Ovra::DeleteRecursive(FolderItem::FromPath(dir.Path() + "/t"));
  EXPECT_FALSE(fs::exists(dir.Path() + "/t"));
  EXPECT_TRUE(fs::exists(dir.Path() + "/outside/precious"));

  Ovra::DeleteRecursive(nullptr);
  Ovra::DeleteRecursive(dir.Child("missing"));
  EXPECT_TRUE(fs::exists(dir.Path() + "/outside"));
}

TEST(FileHelpers, TemporaryFoldersAreNewEmptyAndDistinct) {
  auto a = Ovra::GetTemporaryFolder();
  auto b = Ovra::GetTemporaryFolder();
  EXPECT_NE(a->NativePath(), b->NativePath());
  for (const auto& folder : {a, b}) {
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_EQ(folder->Count(), 0u);
    EXPECT_EQ(folder->Permissions(), 0700);
  }
  Ovra::DeleteRecursive(a);
  Ovra::DeleteRecursive(b);
  EXPECT_FALSE(a->Exists());
}

TEST(FileHelpers, HashOfFile) {
  TempDir dir;
  // An empty file has a real digest, the MD5 of no bytes, while an empty string means that no hash
  // could be made, so callers can tell the two apart.
  EXPECT_EQ(Ovra::HashOfFile(WriteFile(dir.Child("empty"), "")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Ovra::HashOfFile(WriteFile(dir.Child("abc"), "abc")), "900150983cd24fb0d6963f7d28e17f72");
  // Three chunks (1,000,000 + 1,000,000 + 500,000) hash like the whole.
  std::string big(2500000, '\0');
  // The pattern repeats every 2048 bytes, and 1,000,000 is no multiple of 2048 (remainder 576), so
  // the first two chunks differ. Hashing one twice or swapping them would change the digest.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
  MD5Digest whole;
  whole.Process(big);
  EXPECT_EQ(Ovra::HashOfFile(WriteFile(dir.Child("big"), big)), EncodeHex(whole.Value()));
  EXPECT_EQ(Ovra::HashOfFile(nullptr), "");
  EXPECT_EQ(Ovra::HashOfFile(dir.Child("missing")), "");
  EXPECT_EQ(Ovra::HashOfFile(dir.Folder()), "");
  bool ran = RunUnprivileged([](const std::string& root) {
    auto secret = MakeFile(root + "/secret");
    ::chmod(secret->NativePath().c_str(), 0200);
    // Mode 0200 lets the owner write but not read, so the file cannot be opened for reading and
    // the result is empty.
    EXPECT_EQ(Ovra::HashOfFile(secret), "");
  });
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user here";
}

TEST(Hex, EncodeAndStrictDecode) {
  // The length 3 is needed: without it the string would end at the leading zero byte and be empty.
  EXPECT_EQ(EncodeHex(std::string("\x00\x7f\xff", 3)), "007fff");
  EXPECT_EQ(DecodeHex("007FfF"), std::string("\x00\x7f\xff", 3));
  EXPECT_EQ(DecodeHex(""), std::string());
  // An odd length, letters that are no hex digits, and a space: the last text has four characters,
  // so it is refused for the space and not for its length.
  EXPECT_FALSE(DecodeHex("abc"));
  EXPECT_FALSE(DecodeHex("zz"));
  EXPECT_FALSE(DecodeHex("00 1"));
}

// The packet-signing tool as a maker runs it before putting the packet on a
// web server that runs as another user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/Fixtures.h"
#include "tests/updater/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// A folder that every user may enter, as a web server's document folder is;
// the tests' own temporary folder is private.
class SharedFolder {
 public:
  SharedFolder() : mPath(MakeSharedScratchFolder("vantrel-sign-")) {
    std::error_code ec;
    fs::permissions(mPath, fs::perms(0755), ec);
  }
  ~SharedFolder() {
    std::error_code ec;
    if (!mPath.empty()) fs::remove_all(mPath, ec);
  }
  const fs::path& Path() const { return mPath; }

 private:
  fs::path mPath;
};

int Sign(const fs::path& body, const fs::path& packet, const char* umask) {
  QProcess sign;
  sign.start("/bin/sh",
             {"-c", "umask \"$1\" && exec /bin/bash \"$2\" \"$3\" \"$4\" \"$5\"", "sh", umask,
              VANTREL_SOURCE_DIR "/tools/sign-update-packet.sh", QString::fromStdString(body.string()),
              VANTREL_SOURCE_DIR "/tools/dev-keys/dev-private.pem", QString::fromStdString(packet.string())});
  EXPECT_TRUE(sign.waitForFinished(30000));
  EXPECT_EQ(sign.readAllStandardError().toStdString(), "");
  return sign.exitCode();
}

}  // namespace

TEST(SignUpdatePacket, WritesAPacketOtherUsersMayReadInOneStep) {
  SharedFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  fs::path body = folder.Path() / "body.json";
  fs::path packet = folder.Path() / "UpdateInformation.html";
  WriteFile(FolderItem::FromPath(body.string()), "[]");
  fs::permissions(body, fs::perms(0644));
  WriteFile(FolderItem::FromPath(packet.string()), "the packet before");

  struct Case {
    const char* umask;
    int mode;
  } cases[] = {{"022", 0644}, {"027", 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    ASSERT_EQ(Sign(body, packet, c.umask), 0);
    EXPECT_EQ(static_cast<int>(fs::status(packet).permissions() & fs::perms::mask), c.mode) << "as any new file";
    EXPECT_EQ(ReadFile(FolderItem::FromPath(packet.string())).substr(0, 5), "OVRA ");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"body.json", "UpdateInformation.html"})) << "no staged file left";
  }

  // The web server, another user, reads what the maker published.
  ASSERT_EQ(Sign(body, packet, "022"), 0);
  std::string expected = ReadFile(FolderItem::FromPath(packet.string()));
  std::string read;
  bool ran = RunUnprivileged([&](const std::string&) {
    std::ifstream in(packet, std::ios::binary);
    read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  if (!ran) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(read, expected);
}

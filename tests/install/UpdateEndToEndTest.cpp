// The update as a user lives it, with two real bundles of the application:
// version 1.0 runs offscreen, finds version 1.1 on the update server,
// downloads, verifies and unpacks it, quits, and the replacement script puts
// 1.1 in its place and starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <filesystem>
#include <set>

#include "framework/core/Text.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"
#include "updater/FileHelpers.h"

namespace fs = std::filesystem;

namespace {

const int kPort = VANTREL_E2E_PORT;

bool ServerAnswers() {
  QTcpSocket socket;
  socket.connectToHost("127.0.0.1", kPort);
  return socket.waitForConnected(200);
}

// tools/dev-update-server.sh on the bundles' port, with a body and a folder of
// archives; in a process group of its own so that stopping it stops its
// HTTP server too. Its output, the requests it served among it, goes to log.
class DevUpdateServer {
 public:
  DevUpdateServer(const std::string& body, const std::string& folder, const fs::path& log) : mLog(log) {
    if (ServerAnswers()) throw std::runtime_error("port " + std::to_string(kPort) + " is taken");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_DEV_UPDATE_PORT", QString::number(kPort));
    mProcess.setProcessEnvironment(environment);
    mProcess.setChildProcessModifier([] { ::setpgid(0, 0); });
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.setStandardOutputFile(QString::fromStdString(log.string()));
    mProcess.start(VANTREL_SOURCE_DIR "/tools/dev-update-server.sh",
                   {QString::fromStdString(body), QString::fromStdString(folder)});
    if (!WaitUntil(ServerAnswers, 10000))
      throw std::runtime_error("the development update server did not start:\n" + Log());
  }
  ~DevUpdateServer() {
    if (mProcess.processId() > 0) ::kill(-static_cast<pid_t>(mProcess.processId()), SIGTERM);
    mProcess.waitForFinished(5000);
    // The HTTP server may close its port a moment after the script has gone.
    WaitUntil([] { return !ServerAnswers(); }, 10000);
  }

  std::string Log() const { return fs::exists(mLog) ? ReadFile(FolderItem::FromPath(mLog.string())) : ""; }
  // The update check has fetched the packet.
  bool ServedPacket() const { return Log().find("GET /vantrel/UpdateInformation.html") != std::string::npos; }

 private:
  fs::path mLog;
  QProcess mProcess;
};

// A copy of one of the two built bundles, run by the test.
class UpdateEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(apps);
    fs::create_directories(temporary);
    fs::copy(bundles / "v1" / "Vantrel.app", apps / "Vantrel.app", fs::copy_options::recursive);
  }
  void TearDown() override {
    if (application.state() != QProcess::NotRunning) {
      application.kill();
      application.waitForFinished(5000);
    }
  }

  // Starts version 1 offscreen with a home and temporary folder of its own.
  void StartVersion1() {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", QString::fromStdString(temporary.string()));
    environment.insert("VANTREL_E2E_DIALOGS", QString::fromStdString(dialogs.string()));
    environment.insert("VANTREL_E2E_LAUNCHES", QString::fromStdString(launches.string()));
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QString::fromStdString((apps / "Vantrel.app/Contents/MacOS/Vantrel").string()));
    ASSERT_TRUE(application.waitForStarted());
  }

  std::string Dialogs() const { return fs::exists(dialogs) ? ReadFile(FolderItem::FromPath(dialogs)) : ""; }

  TempDir dir;
  fs::path bundles = VANTREL_E2E_BUNDLES;
  fs::path apps = fs::path(dir.Path()) / "Applications";
  fs::path temporary = fs::path(dir.Path()) / "tmp";
  fs::path dialogs = fs::path(dir.Path()) / "dialogs.txt";
  fs::path launches = fs::path(dir.Path()) / "launches.txt";
  QProcess application;
};

}  // namespace

// One test, since both servers need the port the bundles were built with.
TEST_F(UpdateEndToEnd, AFreshStartShowsNothingAndANewVersionIsInstalled) {
  fs::path archives = fs::path(dir.Path()) / "archives";
  fs::create_directories(archives);
  {
    // The default packet of the development server offers nothing newer.
    DevUpdateServer server(VANTREL_SOURCE_DIR "/tools/dev-update/NothingNewer.json", archives.string(),
                           fs::path(dir.Path()) / "server-1.log");
    StartVersion1();
    // However long a loaded machine takes to start it, the check has run
    // before the answer counts; a dialog would then show at once.
    ASSERT_TRUE(WaitUntil([&] { return server.ServedPacket(); }, 60000)) << server.Log();
    EXPECT_FALSE(application.waitForFinished(3000)) << Dialogs();
    EXPECT_EQ(Dialogs(), "");
    application.kill();
    application.waitForFinished(5000);
  }

  // The archive as a maker publishes it: the 1.1 bundle at its top.
  fs::path archive = archives / "Vantrel-1.1.zip";
  QProcess zip;
  zip.setWorkingDirectory(QString::fromStdString((bundles / "v2").string()));
  zip.start("zip", {"-qry", QString::fromStdString(archive.string()), "Vantrel.app"});
  ASSERT_TRUE(zip.waitForFinished(60000));
  ASSERT_EQ(zip.exitCode(), 0);
  // The letter case of the published hash does not matter.
  std::string hash = Uppercase(Ovra::HashOfFile(FolderItem::FromPath(archive.string())));
  std::string body =
      "[{\"AppName\": \"Vantrel\", \"Version\": \"1.1\", \"ReleaseNotes\": \"<p>New.</p>\", "
      "\"LinuxBinary\": {\"URL\": \"http://127.0.0.1:" +
      std::to_string(kPort) + "/vantrel/Vantrel-1.1.zip\", \"Hash\": \"" + hash +
      "\", \"ExecutableName\": \"Vantrel\"}}]";
  FolderItemPtr bodyFile = WriteFile(dir.Child("body.json"), body);
  DevUpdateServer server(bodyFile->NativePath(), archives.string(), fs::path(dir.Path()) / "server-2.log");

  StartVersion1();
  ASSERT_TRUE(application.waitForFinished(60000)) << "version 1 did not quit\n" << server.Log();
  EXPECT_EQ(Dialogs(), "");
  EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(application.exitCode(), 0);

  // Once version 1 has gone, the script swaps the bundles and starts 1.1.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(launches); }, 30000)) << "version 1.1 was not started";
  EXPECT_EQ(ReadFile(FolderItem::FromPath(launches.string())), "1.1\n--ovra-success\n1.0\n");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(apps)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"Vantrel.app"}) << "the old bundle, moved aside, is gone";
  auto executable = [](const fs::path& bundle) {
    return Ovra::HashOfFile(FolderItem::FromPath((bundle / "Contents/MacOS/Vantrel").string()));
  };
  EXPECT_EQ(executable(apps / "Vantrel.app"), executable(bundles / "v2" / "Vantrel.app"));

  // Nothing of the update stays behind: script, marker, archive, unpacked folder.
  auto leftovers = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(temporary)) {
      std::string name = entry.path().filename().string();
      if (name == "ovra_updater.sh" || name == "decompressed" || name == "Vantrel-1.1.zip" || name == "Vantrel.app")
        found.push_back(entry.path().string());
    }
    return found;
  };
  WaitUntil([&] { return leftovers().empty(); }, 10000);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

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
// HTTP server too.
class DevUpdateServer {
 public:
  DevUpdateServer(const std::string& body, const std::string& folder) {
    if (ServerAnswers()) throw std::runtime_error("port " + std::to_string(kPort) + " is taken");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTREL_DEV_UPDATE_PORT", QString::number(kPort));
    mProcess.setProcessEnvironment(environment);
    mProcess.setChildProcessModifier([] { ::setpgid(0, 0); });
    mProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    mProcess.start(VANTREL_SOURCE_DIR "/tools/dev-update-server.sh",
                   {QString::fromStdString(body), QString::fromStdString(folder)});
    if (!WaitUntil(ServerAnswers, 10000)) throw std::runtime_error("the development update server did not start");
  }
  ~DevUpdateServer() {
    if (mProcess.processId() > 0) ::kill(-static_cast<pid_t>(mProcess.processId()), SIGTERM);
    mProcess.waitForFinished(5000);
  }

 private:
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

TEST_F(UpdateEndToEnd, AFreshStartAgainstTheDefaultPacketShowsNothing) {
  DevUpdateServer server(VANTREL_SOURCE_DIR "/tools/dev-update/NothingNewer.json", dir.Path());
  StartVersion1();
  EXPECT_FALSE(application.waitForFinished(4000)) << Dialogs();
  EXPECT_EQ(Dialogs(), "");
}

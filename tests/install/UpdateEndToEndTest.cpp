// The update as a user lives it, with two real bundles of the application:
// version 1.0 runs offscreen, finds version 1.1 on the update server,
// downloads, verifies and unpacks it, quits, and the replacement script puts
// 1.1 in its place and starts it; or, where 1.1 cannot run, 1.0 stays or
// comes back and runs.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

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
    fs::create_directories(archives);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    InstallVersion1();
  }
  void TearDown() override { StopApplication(); }

  void StopApplication() {
    if (application.state() != QProcess::NotRunning) {
      application.kill();
      application.waitForFinished(5000);
    }
  }

  // A fresh 1.0 in the applications folder and nothing else of a former run.
  void InstallVersion1() {
    for (const fs::path& folder : {apps, temporary})
      for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const fs::path& file : {dialogs, launches, ready}) fs::remove(file);
    fs::copy(bundles / "v1" / "Vantrel.app", apps / "Vantrel.app", fs::copy_options::recursive);
  }

  // Starts version 1 offscreen with a home and temporary folder of its own;
  // with a launcher, through it, given the temporary folder and the program.
  void StartVersion1(const std::vector<QString>& launcher = {}) {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", QString::fromStdString(temporary.string()));
    // Else Qt makes one in the temporary folder, which must end up empty.
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("VANTREL_E2E_DIALOGS", QString::fromStdString(dialogs.string()));
    environment.insert("VANTREL_E2E_LAUNCHES", QString::fromStdString(launches.string()));
    if (waitForReady) environment.insert("VANTREL_E2E_READY", QString::fromStdString(ready.string()));
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    QString program = QString::fromStdString((apps / "Vantrel.app/Contents/MacOS/Vantrel").string());
    if (launcher.empty()) {
      application.start(program);
    } else {
      QStringList arguments(launcher.begin() + 1, launcher.end());
      application.start(launcher[0], arguments << QString::fromStdString(temporary.string()) << program);
    }
    ASSERT_TRUE(application.waitForStarted());
  }

  // The archive as a maker publishes it, of what stage holds (the 1.1 bundle
  // at its top), and the packet body that offers it.
  std::string PublishArchive(const fs::path& stage) {
    fs::path archive = archives / "Vantrel-1.1.zip";
    fs::remove(archive);
    QStringList arguments{"-qry", QString::fromStdString(archive.string())};
    for (const auto& entry : fs::directory_iterator(stage))
      arguments << QString::fromStdString(entry.path().filename());
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(stage.string()));
    zip.start("zip", arguments);
    EXPECT_TRUE(zip.waitForFinished(60000));
    EXPECT_EQ(zip.exitCode(), 0);
    // The letter case of the published hash does not matter.
    std::string hash = Uppercase(Ovra::HashOfFile(FolderItem::FromPath(archive.string())));
    return "[{\"AppName\": \"Vantrel\", \"Version\": \"1.1\", \"ReleaseNotes\": \"<p>New.</p>\", "
           "\"LinuxBinary\": {\"URL\": \"http://127.0.0.1:" +
           std::to_string(kPort) + "/vantrel/Vantrel-1.1.zip\", \"Hash\": \"" + hash +
           "\", \"ExecutableName\": \"Vantrel\"}}]";
  }

  std::string Dialogs() const { return fs::exists(dialogs) ? ReadFile(FolderItem::FromPath(dialogs)) : ""; }
  std::string Launches() const { return fs::exists(launches) ? ReadFile(FolderItem::FromPath(launches)) : ""; }
  std::set<std::string> Applications() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(apps)) names.insert(entry.path().filename().string());
    return names;
  }
  // What is in the temporary folder, however deep, while the script may be
  // removing it.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(temporary, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      found.push_back(it->path().string());
    return found;
  }

  TempDir dir;
  fs::path bundles = VANTREL_E2E_BUNDLES;
  fs::path apps = fs::path(dir.Path()) / "Applications";
  fs::path temporary = fs::path(dir.Path()) / "tmp";
  fs::path archives = fs::path(dir.Path()) / "archives";
  fs::path runtime = fs::path(dir.Path()) / "runtime";
  fs::path dialogs = fs::path(dir.Path()) / "dialogs.txt";
  fs::path launches = fs::path(dir.Path()) / "launches.txt";
  // Made by version 1 once "Quit && Install" is offered, when waitForReady is
  // set; the button is pressed once the test has removed it.
  fs::path ready = fs::path(dir.Path()) / "ready";
  bool waitForReady = false;
  QProcess application;
};

std::string ExecutableHash(const fs::path& bundle) {
  return Ovra::HashOfFile(FolderItem::FromPath((bundle / "Contents/MacOS/Vantrel").string()));
}

// Runs the program it is given in a mount namespace of its own in which the
// temporary folder it is given is mounted noexec, as a hardened system has
// it; the files stay where the test sees them. 98: no such mount could be
// made; 97: a program in the folder still runs.
const char* const kNoexecTemporary = R"(
mount --bind "$1" "$1" && mount -o remount,bind,noexec "$1" "$1" || exit 98
[ -n "$2" ] || exit 0
printf '#!/bin/sh\n' > "$1/probe" && chmod 755 "$1/probe" || exit 98
if "$1/probe" 2>/dev/null; then exit 97; fi
rm -f "$1/probe"
exec "$2"
)";
const std::vector<QString> kNoexecLauncher = {"unshare", "-m", "--propagation",  "private", "--",
                                              "/bin/sh", "-c", kNoexecTemporary, "sh"};

// The same with a tmpfs of its own on the temporary folder, as many systems
// have it: a file system other than the applications folder's. What the
// program leaves there is gone with the mount.
const char* const kTmpfsTemporary = R"(
mount -t tmpfs -o mode=0700 tmpfs "$1" || exit 98
[ -n "$2" ] || exit 0
exec "$2"
)";
const std::vector<QString> kTmpfsLauncher = {"unshare", "-m", "--propagation", "private", "--",
                                             "/bin/sh", "-c", kTmpfsTemporary, "sh"};

// The same with the system log of the test's own: /dev/log, in a layer over
// /dev, is the socket "log" in the folder it is given first (with an empty
// folder "layer" beside it).
const char* const kOwnSystemLog = R"(
mount -t tmpfs -o mode=0755 tmpfs "$1/layer" && mkdir "$1/layer/upper" "$1/layer/work" &&
mount -t overlay overlay -o "lowerdir=/dev,upperdir=$1/layer/upper,workdir=$1/layer/work" /dev &&
: > /dev/log && mount --bind "$1/log" /dev/log || exit 98
[ -n "$3" ] || exit 0
exec "$3"
)";

// What the programs started through Launcher() send to the system log. A
// thread of its own reads it at once: a sender blocks once a few messages
// are waiting.
class SystemLog {
 public:
  explicit SystemLog(const fs::path& folder) : mFolder(folder) {
    fs::create_directories(folder / "layer");
    std::string path = (folder / "log").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    mSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0 || path.size() >= sizeof address.sun_path) return;
    std::strcpy(address.sun_path, path.c_str());
    if (::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    mReader = std::thread([this] {
      pollfd readable{mSocket, POLLIN, 0};
      char buffer[8192];
      while (!mStop) {
        if (::poll(&readable, 1, 100) <= 0) continue;
        ssize_t size = ::recv(mSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        std::lock_guard lock(mMutex);
        if (size > 0) mMessages.append(buffer, static_cast<size_t>(size)).append("\n");
      }
    });
  }
  ~SystemLog() {
    mStop = true;
    if (mReader.joinable()) mReader.join();
    if (mSocket >= 0) ::close(mSocket);
  }
  std::vector<QString> Launcher() const {
    return {"unshare", "-m", "--propagation", "private", "--",
            "/bin/sh", "-c", kOwnSystemLog,   "sh",      QString::fromStdString(mFolder.string())};
  }
  std::string Messages() {
    std::lock_guard lock(mMutex);
    return mMessages;
  }

 private:
  fs::path mFolder;
  int mSocket = -1;
  std::atomic<bool> mStop = false;
  std::mutex mMutex;
  std::string mMessages;
  std::thread mReader;
};

// The launcher can make its mount here.
bool LauncherAvailable(const std::vector<QString>& launcher, const fs::path& folder) {
  QProcess probe;
  QStringList arguments(launcher.begin() + 1, launcher.end());
  probe.start(launcher[0], arguments << QString::fromStdString(folder.string()) << "");
  return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

}  // namespace

// One test, since every server needs the port the bundles were built with.
TEST_F(UpdateEndToEnd, AFreshStartShowsNothingAndANewVersionIsInstalled) {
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
    StopApplication();
  }

  enum class Outcome {
    kInstalled,
    kRefused,      // the window shows the error after unpacking; 1.0 runs on
    kErrorAtQuit,  // the window shows the error at "Quit && Install"; 1.0 runs on
    kOldRestored,  // 1.0 is back in its place and started with --ovra-fail
  };
  enum class Change { kNone, kExecuteBitAfterChecks, kExecuteBitAtReady };
  struct Row {
    std::string name;
    // Lays out in the stage folder what the archive holds beside Vantrel.app.
    std::function<void(const fs::path& stage)> prepare;
    // What version 1 is started through: a mount of its temporary folder.
    const std::vector<QString>* launcher;
    // Takes the execute bit of the unpacked executable once the window and
    // the initiater have checked it (what the script itself must catch), or
    // once "Quit && Install" is offered (what the window must catch).
    Change change;
    Outcome outcome;
    // What the script logs about it (read through a system log of the test's own).
    std::string logs = "";
  } rows[] = {
      {"as published", {}, nullptr, Change::kNone, Outcome::kInstalled},
      {"zipped on a Mac",
       [](const fs::path& stage) {
         fs::create_directories(stage / "__MACOSX/Vantrel.app");
         WriteFile(FolderItem::FromPath((stage / "__MACOSX/._Vantrel.app").string()), "resource fork");
         WriteFile(FolderItem::FromPath((stage / "__MACOSX/Vantrel.app/._Contents").string()), "resource fork");
         WriteFile(FolderItem::FromPath((stage / ".DS_Store").string()), "finder");
         WriteFile(FolderItem::FromPath((stage / "Vantrel.app/.DS_Store").string()), "finder");
       },
       nullptr, Change::kNone, Outcome::kInstalled},
      // An archive zipped where file modes are lost.
      {"executable without execute bit",
       [](const fs::path& stage) { fs::permissions(stage / "Vantrel.app/Contents/MacOS/Vantrel", fs::perms(0600)); },
       nullptr, Change::kNone, Outcome::kRefused},
      {"execute bit gone after the checks", {}, nullptr, Change::kExecuteBitAfterChecks, Outcome::kOldRestored},
      {"execute bit gone after \"Ready to install\"", {}, nullptr, Change::kExecuteBitAtReady, Outcome::kErrorAtQuit},
      // A build that cannot start on the user's system.
      {"new version ends with an error at once",
       [](const fs::path& stage) {
         WriteFile(FolderItem::FromPath((stage / "Vantrel.app/Contents/MacOS/Vantrel").string()),
                   "#!/bin/sh\nexit 3\n");
       },
       nullptr, Change::kNone, Outcome::kOldRestored, "New application exited with status 3 at start"},
      {"new version needs a library the system lacks",
       [](const fs::path& stage) {
         fs::copy_file(VANTREL_E2E_NEEDS_UNSHIPPED, stage / "Vantrel.app/Contents/MacOS/Vantrel",
                       fs::copy_options::overwrite_existing);
       },
       nullptr, Change::kNone, Outcome::kOldRestored, "New application exited with status 127 at start"},
      {"temporary folder mounted noexec", {}, &kNoexecLauncher, Change::kNone, Outcome::kInstalled},
      // Moved in by a copy; unzip keeps the folder's mode.
      {"temporary folder on another file system, a read-only folder in the archive",
       [](const fs::path& stage) {
         WriteFile(FolderItem::FromPath((stage / "Vantrel.app/Contents/Resources/notes.txt").string()), "notes");
         fs::permissions(stage / "Vantrel.app/Contents/Resources", fs::perms(0555));
       },
       &kTmpfsLauncher, Change::kNone, Outcome::kInstalled},
  };
  // The path of the unpacked executable, while it waits in the temporary folder.
  auto unpackedExecutable = [&] {
    for (const std::string& path : Leftovers())
      if (path.ends_with("/decompressed/Vantrel.app/Contents/MacOS/Vantrel")) return fs::path(path);
    return fs::path();
  };
  std::string skipped;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.launcher && !LauncherAvailable(*row.launcher, temporary)) {
      skipped += "\"" + row.name + "\": this system lets the test make no private mount. ";
      continue;
    }
    InstallVersion1();
    fs::path stage = fs::path(dir.Path()) / "stage";
    fs::remove_all(stage);
    fs::create_directories(stage);
    fs::copy(bundles / "v2" / "Vantrel.app", stage / "Vantrel.app", fs::copy_options::recursive);
    if (row.prepare) row.prepare(stage);
    FolderItemPtr bodyFile = WriteFile(dir.Child("body.json"), PublishArchive(stage));
    DevUpdateServer server(bodyFile->NativePath(), archives.string(), fs::path(dir.Path()) / "server-2.log");
    std::unique_ptr<SystemLog> systemLog;
    std::vector<QString> launcher = row.launcher ? *row.launcher : std::vector<QString>{};
    if (!row.logs.empty()) {
      fs::path logFolder = fs::path(dir.Path()) / "log";
      fs::remove_all(logFolder);
      systemLog = std::make_unique<SystemLog>(logFolder);
      if (LauncherAvailable(systemLog->Launcher(), temporary)) {
        launcher = systemLog->Launcher();
      } else {
        systemLog.reset();
        skipped += "\"" + row.name + "\": ran, but its log could not be read (no private mount). ";
      }
    }

    waitForReady = row.change == Change::kExecuteBitAtReady;
    StartVersion1(launcher);
    if (row.change == Change::kExecuteBitAfterChecks) {
      // The script is written once both checks have passed, and the marker it
      // waits on goes a second later at the earliest.
      auto written = [&] {
        for (const std::string& path : Leftovers())
          if (fs::path(path).filename() == "ovra_updater.sh") return true;
        return false;
      };
      ASSERT_TRUE(WaitUntil(written, 60000)) << "no script was written\n" << server.Log();
      fs::path unpacked = unpackedExecutable();
      std::error_code ec;
      fs::permissions(unpacked, fs::perms(0600), ec);
      ASSERT_FALSE(ec) << "the script moved the new bundle before the test could take its execute bit: " << unpacked;
    }
    if (row.change == Change::kExecuteBitAtReady) {
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(ready); }, 60000)) << "\"Quit && Install\" was never offered\n"
                                                                       << Dialogs() << server.Log();
      std::error_code ec;
      fs::permissions(unpackedExecutable(), fs::perms(0600), ec);
      ASSERT_FALSE(ec) << "no unpacked executable";
      fs::remove(ready);
    }

    if (row.outcome == Outcome::kRefused || row.outcome == Outcome::kErrorAtQuit) {
      // The window shows the error instead of installing; nothing changes and
      // the application runs on.
      ASSERT_TRUE(WaitUntil([&] { return !Dialogs().empty() || application.state() == QProcess::NotRunning; }, 60000))
          << server.Log();
      EXPECT_NE(Dialogs().find("An error has occurred."), std::string::npos) << Dialogs();
      EXPECT_EQ(Dialogs().find("Ready to install"), std::string::npos) << Dialogs();
      EXPECT_FALSE(application.waitForFinished(2000)) << "the application ended";
      EXPECT_EQ(Launches(), "");
      EXPECT_EQ(Applications(), std::set<std::string>{"Vantrel.app"});
      EXPECT_EQ(ExecutableHash(apps / "Vantrel.app"), ExecutableHash(bundles / "v1" / "Vantrel.app"));
      if (row.outcome == Outcome::kErrorAtQuit) {
        for (const auto& entry : fs::directory_iterator(temporary))
          EXPECT_FALSE(entry.is_directory()) << "the download folder is removed: " << entry.path();
      }
      StopApplication();
      continue;
    }
    ASSERT_TRUE(application.waitForFinished(60000)) << "version 1 did not quit\n" << server.Log();
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Dialogs(), "");
    EXPECT_EQ(application.exitCode(), 0);

    // Once version 1 has gone, the script swaps the bundles and starts 1.1,
    // or puts 1.0 back and starts it; the bundle aside goes once 1.1 runs.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(launches); }, 30000)) << "no version was started";
    bool installed = row.outcome == Outcome::kInstalled;
    EXPECT_EQ(Launches(), installed ? "1.1\n--ovra-success\n1.0\n" : "1.0\n--ovra-fail\n");
    WaitUntil([&] { return Applications() == std::set<std::string>{"Vantrel.app"}; }, 30000);
    EXPECT_EQ(Applications(), std::set<std::string>{"Vantrel.app"}) << "no bundle beside the installed one";
    EXPECT_EQ(ExecutableHash(apps / "Vantrel.app"),
              ExecutableHash(bundles / (installed ? "v2" : "v1") / "Vantrel.app"));
    if (installed) {
      // Nothing of the update stays: script, marker, archive, unpacked folder
      // with whatever the archive held beside the application.
      WaitUntil([&] { return Leftovers().empty(); }, 10000);
      EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
    if (systemLog) {
      std::string expected = "Ovra Update Script: " + row.logs;
      WaitUntil([&] { return systemLog->Messages().find(expected) != std::string::npos; }, 10000);
      EXPECT_NE(systemLog->Messages().find(expected), std::string::npos) << systemLog->Messages();
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped << "The other rows ran.";
}

// Under a stacking window manager (openbox on an X server of the test's own),
// the update window that the main window's Open handler opens is the one in
// front and active once both are on screen, not hidden behind the main window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"

namespace {

// How long the X server, the window manager and the application may take to
// come up. They report when they are ready, so this only bounds a machine
// that is very busy (the test runs alone, see extra.cmake), never a healthy
// start.
constexpr int kStartMs = 120000;

// Starts a program; stops it (and waits for it) when released.
class Program {
 public:
  Program(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
          QProcess::ProcessChannelMode channels = QProcess::SeparateChannels) {
    mProcess.setProcessEnvironment(environment);
    mProcess.setProcessChannelMode(channels);
    mProcess.setStandardInputFile(QProcess::nullDevice());
    // Not even a test killed on its time-out leaves an X server behind.
    mProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    mProcess.start(program, arguments);
  }
  ~Program() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.terminate();
    if (!mProcess.waitForFinished(5000)) {
      mProcess.kill();
      mProcess.waitForFinished(5000);
    }
  }
  QProcess& Process() { return mProcess; }

 private:
  QProcess mProcess;
};

// An X server on a free display (Xvfb picks it and reports its number) with
// openbox managing its windows.
class Desktop {
 public:
  Desktop()
      : mServer("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                QProcessEnvironment::systemEnvironment()) {
    QProcess& server = mServer.Process();
    if (!server.waitForStarted(10000)) throw std::runtime_error("Xvfb did not start (scripts/install-deps.sh)");
    WaitUntil([&] { return server.canReadLine() || server.state() == QProcess::NotRunning; }, kStartMs);
    bool ok = false;
    int number = QString::fromLatin1(server.readLine()).trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error("Xvfb reported no display: " + server.readAllStandardError().toStdString());
    mDisplay = ":" + QString::number(number);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", mDisplay);
    // openbox runs its start-up command once it manages the screen: that
    // line on its output is its own word that it is ready.
    mManager = std::make_unique<Program>("openbox", QStringList{"--sm-disable", "--startup", "echo " + QString(kReady)},
                                         environment);
    QProcess& manager = mManager->Process();
    if (!manager.waitForStarted(kStartMs)) throw std::runtime_error("openbox did not start");
    WaitUntil(
        [&] {
          while (manager.canReadLine())
            if (manager.readLine().trimmed() == kReady) return true;
          return manager.state() == QProcess::NotRunning;
        },
        kStartMs);
    if (RootWindows("_NET_SUPPORTING_WM_CHECK").size() != 1)
      throw std::runtime_error("openbox did not take over the display: " +
                               manager.readAllStandardError().toStdString());
  }

  const QString& Display() const { return mDisplay; }

  // xprop's line for a window property (empty when it cannot be read).
  std::string Property(const QStringList& target, const QString& name) const {
    QProcess xprop;
    xprop.start("xprop", QStringList{"-display", mDisplay} + target + QStringList{name});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) return "";
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed().toStdString();
  }
  // The window ids of a root window property (a list of windows, bottom first).
  std::vector<std::string> RootWindows(const QString& name) const {
    std::vector<std::string> ids;
    QString text = QString::fromStdString(Property({"-root"}, name));
    auto matches = QRegularExpression("0x[0-9a-f]+").globalMatch(text);
    while (matches.hasNext()) ids.push_back(matches.next().captured().toStdString());
    return ids;
  }
  std::string WindowName(const std::string& id) const {
    std::string text = Property({"-id", QString::fromStdString(id)}, "_NET_WM_NAME");
    size_t quote = text.find('"');
    return quote == std::string::npos ? "" : text.substr(quote + 1, text.rfind('"') - quote - 1);
  }

 private:
  static constexpr const char* kReady = "openbox-ready";

  // Stopped in reverse order: the window manager before its X server.
  Program mServer;
  std::unique_ptr<Program> mManager;
  QString mDisplay;
};

}  // namespace

TEST(OfferOnDesktop, TheUpdateWindowOpenedAtStartIsInFrontAndActive) {
  Desktop desktop;
  TempDir dir;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", desktop.Display());
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert("TMPDIR", QString::fromStdString(dir.Path()));
  // Its messages go to the test's output, for a failure.
  Program application(VANTREL_OFFER_AT_START, {}, environment, QProcess::ForwardedChannels);
  ASSERT_TRUE(application.Process().waitForStarted(10000));

  // The windows as the window manager stacks them, bottom first, by name.
  auto stacked = [&] {
    std::vector<std::string> names;
    for (const auto& id : desktop.RootWindows("_NET_CLIENT_LIST_STACKING")) names.push_back(desktop.WindowName(id));
    return names;
  };
  auto active = [&] {
    auto ids = desktop.RootWindows("_NET_ACTIVE_WINDOW");
    return ids.empty() ? std::string() : desktop.WindowName(ids.front());
  };
  const std::vector<std::string> expected = {"Vantrel", "Update Available"};
  WaitUntil([&] { return stacked() == expected && active() == "Update Available"; }, kStartMs);
  // However the window manager's work on the two windows interleaves, it has
  // settled by now; the offer must stay in front.
  WaitUntil([] { return false; }, 1500);
  EXPECT_EQ(stacked(), expected);
  EXPECT_EQ(active(), "Update Available");
  EXPECT_EQ(application.Process().state(), QProcess::Running);
}

// A release cannot be configured to trust the development update key (whose
// private half is in the repository) for a server that is not this machine.
// Each case configures the real source tree afresh, without the tests.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <cctype>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"

namespace {

// Some hexadecimal DER text other than the development key's.
const char* const kOwnKey = "302a300506032b6570032100d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";

struct ConfigureCase {
  const char* name;
  std::string url;
  std::string key;  // empty: not given, so the development key
  bool configures;
};

void PrintTo(const ConfigureCase& c, std::ostream* out) { *out << c.url; }

struct Configured {
  int exitCode = -1;
  std::string output;
};

Configured Configure(const std::string& buildDir, const ConfigureCase& c) {
  QStringList arguments = {"-S",
                           VANTREL_SOURCE_DIR,
                           "-B",
                           QString::fromStdString(buildDir),
                           "-G",
                           VANTREL_CMAKE_GENERATOR,
                           "-DVANTREL_TESTS=OFF",
                           QString::fromStdString("-DVANTREL_UPDATE_URL=" + c.url)};
  if (!c.key.empty()) arguments << QString::fromStdString("-DVANTREL_UPDATE_PUBLIC_KEY=" + c.key);
  QProcess cmake;
  cmake.setProcessChannelMode(QProcess::MergedChannels);
  cmake.start(VANTREL_CMAKE_COMMAND, arguments);
  Configured result;
  if (!cmake.waitForFinished(120000)) return result;
  result.exitCode = cmake.exitStatus() == QProcess::NormalExit ? cmake.exitCode() : -1;
  // CMake wraps its messages: one blank between words, as written.
  result.output = QString::fromLocal8Bit(cmake.readAll()).replace(QRegularExpression("\\s+"), " ").toStdString();
  return result;
}

// The development key as a maker might paste it: in capitals.
std::string DevelopmentKey() {
  std::ifstream file(VANTREL_SOURCE_DIR "/tools/dev-keys/dev-public.hex");
  std::string key;
  file >> key;
  for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return key;
}

class UpdateKeyCheck : public testing::TestWithParam<ConfigureCase> {};

}  // namespace

TEST_P(UpdateKeyCheck, TheDevelopmentKeyIsTakenOnlyForThisMachine) {
  const ConfigureCase& c = GetParam();
  TempDir dir;
  std::string build = dir.Path() + "/build";
  Configured configured = Configure(build, c);
  if (!c.configures) {
    EXPECT_NE(configured.exitCode, 0) << configured.output;
    EXPECT_NE(configured.output.find("VANTREL_UPDATE_PUBLIC_KEY is not set: VANTREL_UPDATE_URL (" + c.url +
                                     ") points at a server other than this machine, where the development key, "
                                     "whose private half is in tools/dev-keys/, must not be trusted. Set "
                                     "VANTREL_UPDATE_PUBLIC_KEY to your update server's public key"),
              std::string::npos)
        << configured.output;
    return;
  }
  ASSERT_EQ(configured.exitCode, 0) << configured.output;
  // The build takes the URL and the key it was given.
  std::string settings = ReadFile(FolderItem::FromPath(build + "/generated/BuildSettings.cpp"));
  EXPECT_NE(settings.find("R\"vantrel(" + c.url + ")vantrel\""), std::string::npos) << settings;
  if (!c.key.empty()) {
    EXPECT_NE(settings.find("\"" + c.key + "\""), std::string::npos) << settings;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UpdateKeyCheck,
    testing::Values(
        // The development server and other loopback addresses: the development key.
        ConfigureCase{"DevelopmentServer", "http://127.0.0.1:47321/vantrel/UpdateInformation.html", "", true},
        ConfigureCase{"Localhost", "http://LocalHost/vantrel/UpdateInformation.html", "", true},
        ConfigureCase{"LoopbackNetwork", "http://127.5.0.9:8080/u", "", true},
        ConfigureCase{"IPv6Loopback", "http://user:secret@[::1]:8080/u", "", true},
        // A server elsewhere: not without the maker's own key...
        ConfigureCase{"OtherServer", "http://updates.example.com/vantrel/UpdateInformation.html", "", false},
        ConfigureCase{"DevelopmentKeyGiven", "https://updates.example.com/u", DevelopmentKey(), false},
        ConfigureCase{"LoopbackAsUserName", "http://127.0.0.1@updates.example.com/u", "", false},
        ConfigureCase{"LoopbackAsSubdomain", "http://127.0.0.1.example.com/u", "", false},
        ConfigureCase{"LocalhostAsSubdomain", "http://localhost.example.com:47321/u", "", false},
        ConfigureCase{"OtherIPv6", "http://[2001:db8::1]/u", "", false},
        ConfigureCase{"NoHost", "updates.example.com/u", "", false},
        // ...with which it configures.
        ConfigureCase{"OtherServerOwnKey", "http://updates.example.com/vantrel/UpdateInformation.html", kOwnKey, true}),
    [](const testing::TestParamInfo<ConfigureCase>& info) { return std::string(info.param.name); });

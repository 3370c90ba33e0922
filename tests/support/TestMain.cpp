// The main of every test executable: a headless application object of the
// layer under test so its event loop works, a private HOME, data and
// temporary folder so nothing touches the real user's files, and the
// scripted dialogs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestApplication.h"

namespace {
ScriptedDialogs* gDialogs = nullptr;

class ResetDialogs : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { gDialogs->Reset(); }
};
}  // namespace

ScriptedDialogs& TestDialogs() { return *gDialogs; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TempDir home;
  std::filesystem::create_directories(home.Path() + "/tmp");
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_DATA_HOME", (home.Path() + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.Path() + "/.cache").c_str(), 1);
  setenv("TMPDIR", (home.Path() + "/tmp").c_str(), 1);
  std::unique_ptr<QCoreApplication> application = MakeTestApplication(argc, argv);
  auto dialogs = std::make_unique<ScriptedDialogs>();
  gDialogs = dialogs.get();
  SetDialogService(std::move(dialogs));
  testing::UnitTest::GetInstance()->listeners().Append(new ResetDialogs);
  int result = RUN_ALL_TESTS();
  SetDialogService(nullptr);
  return result;
}

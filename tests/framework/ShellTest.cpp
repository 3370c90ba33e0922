/*
 * Runs real commands through Shell in both modes. By default Execute blocks and leaves result and
 * status behind; with Mode 1 it returns at once, and Completed fires later, while WaitUntil lets
 * events through.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/shell/Shell.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Wait.h"

TEST(Shell, SynchronousCommandGivesResultAndExitStatus) {
  Shell shell;
  int completions = 0;
  shell.Completed = [&] { ++completions; };
  shell.Execute("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(shell.ErrorCode(), 3);
  EXPECT_EQ(shell.Result(), "out\nerr\n");
  EXPECT_FALSE(shell.IsRunning());
  // A program that cannot be started gives status 127, and synchronous runs do not call Completed.
  shell.Execute("/nonexistent/program");
  EXPECT_EQ(shell.ErrorCode(), 127);
  EXPECT_EQ(completions, 0);
}

TEST(Shell, ArgumentsAreNeverParsedByAShell) {
  TempDir dir;
  Shell shell;
  // Were the argument parsed by a shell, the semicolon would end the echo and touch would create
  // the file.
  std::string hostile = "x; touch " + dir.Path() + "/pwned";
  shell.Execute("/bin/echo", {hostile});
  EXPECT_EQ(shell.Result(), hostile + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pwned"));
}

TEST(Shell, AsynchronousCompletionArrivesOnceThroughTheEventLoop) {
  Shell shell;
  shell.Mode = 1;
  int completions = 0;
  shell.Completed = [&] { ++completions; };
  shell.Execute("/bin/sh", {"-c", "echo done; exit 4"});
  EXPECT_EQ(completions, 0);  // Execute returned at once
  ASSERT_TRUE(WaitUntil([&] { return completions > 0; }));
  // The condition never holds, so this waits out its limit and gives a wrongly repeated completion
  // time to show up.
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(shell.ErrorCode(), 4);
  EXPECT_EQ(shell.Result(), "done\n");

  shell.Execute("/nonexistent/program");
  ASSERT_TRUE(WaitUntil([&] { return completions == 2; }));
  EXPECT_EQ(shell.ErrorCode(), 127);
}

TEST(Shell, CloseStopsARunningCommand) {
  Shell shell;
  shell.Mode = 1;
  bool completed = false;
  shell.Completed = [&] { completed = true; };
  shell.Execute("/bin/sleep", {"30"});
  EXPECT_TRUE(shell.IsRunning());
  shell.Close();
  ASSERT_TRUE(WaitUntil([&] { return completed; }));
  EXPECT_NE(shell.ErrorCode(), 0);
  EXPECT_FALSE(shell.IsRunning());
}

TEST(Shell, AHandlerMayReleaseItsShell) {
  auto shell = std::make_unique<Shell>();
  shell->Mode = 1;
  bool completed = false;
  shell->Completed = [&] {
    completed = true;
    // Releasing the shell destroys its Completed member during the call, so the flag is set first,
    // and Shell must not touch its own members after the handler returns.
    shell.reset();
  };
  shell->Execute("/bin/true");
  ASSERT_TRUE(WaitUntil([&] { return completed; }));
  EXPECT_EQ(shell, nullptr);
}

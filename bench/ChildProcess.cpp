/*
 * Runs one program in a forked child, collects what it writes through pipes until both reach end
 * of file, then reaps it for its exit status and resource use. Reading must come before reaping,
 * since a child blocked on a full pipe would never exit. A failing pipe, open or fork throws; a
 * program that cannot be executed is reported instead as exit code 127, with a message in the
 * captured error text.
 */
#include "bench/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {
constexpr size_t kErrLimit = 4096;

void Drain(int fd, std::string& into, size_t limit, bool& open) {
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0) {
    if (got == 0 || errno != EINTR) open = false;
    return;
  }
  // Bytes past the limit are read and dropped, so that a talkative child does not block on a full
  // pipe.
  if (into.size() < limit) into.append(buffer, std::min(static_cast<size_t>(got), limit - into.size()));
}
}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& stdoutFile, bool append) {
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  int outFile = -1;
  if (!stdoutFile.empty()) {
    outFile = open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (outFile < 0) throw std::runtime_error("cannot write " + stdoutFile + ": " + std::strerror(errno));
  }
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    dup2(outFile >= 0 ? outFile : outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execvp(args[0], args.data());
    dprintf(STDERR_FILENO, "cannot run %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  // The parent must give up its write ends, or the reads below would never see end of file. The
  // child's spare copies close on exec.
  close(outPipe[1]);
  close(errPipe[1]);
  if (outFile >= 0) close(outFile);

  ChildResult result;
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[2] = {{outPipe[0], static_cast<short>(outOpen ? POLLIN : 0), 0},
                     {errPipe[0], static_cast<short>(errOpen ? POLLIN : 0), 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) Drain(outPipe[0], result.capturedOut, 1 << 20, outOpen);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) Drain(errPipe[0], result.capturedErr, kErrLimit, errOpen);
  }
  close(outPipe[0]);
  close(errPipe[0]);

  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this child alone; getrusage(RUSAGE_CHILDREN) would give the largest
  // peak among all children reaped so far.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakRssKb = usage.ru_maxrss;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace bench

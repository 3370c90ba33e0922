#pragma once

#include <string>
#include <vector>

// Runs a program in a process of its own and measures it from outside, the
// same way for our exporters and for the peer tools.
namespace bench {

struct ChildResult {
  double seconds = 0;       // wall time from start to exit
  long peakRssKb = 0;       // the child's peak resident set (getrusage of the child)
  int exitCode = -1;        // -1 when it died by a signal
  std::string capturedOut;  // its standard output, unless redirected to a file
  std::string capturedErr;  // the first few KB of its standard error
};

// stdoutFile: when not empty, the child's standard output goes into that
// file (appended when append is true), as a shell's "> file" would.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& stdoutFile = "", bool append = false);

}  // namespace bench

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs one command at a time in a separate process. The command is a program
// and a list of arguments handed to it as they are: no shell parses them, so a
// path can never turn into a second command.
//
// Mode 0 runs synchronously: Execute returns when the command has ended, with
// ErrorCode and Result set, and no event is raised. Any other mode runs
// asynchronously: Execute returns at once and Event_Completed (raising
// Completed) runs later, once, through the event loop on the thread that
// called Execute, with ErrorCode set. A program that cannot be started ends
// with ErrorCode 127, a command that was killed or crashed with -1.
class Shell {
 public:
  Shell();
  virtual ~Shell();  // stops a running command; no event follows
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  int Mode = 0;
  // The folder the command starts in; "" keeps the program's own.
  std::string WorkingDirectory;

  void Execute(const std::string& program, const std::vector<std::string>& arguments = {});
  int ErrorCode() const { return mErrorCode; }
  // What the command wrote to its standard output and error so far.
  std::string Result() const;
  std::string ReadAll();  // Result, then forgets it
  void Write(const std::string& text);
  void WriteLine(const std::string& text);
  bool IsRunning() const;
  // Stops a running command; its completion is still raised (with -1).
  void Close();
  // Lets an asynchronous command make progress and raises its completion
  // when it has ended meanwhile.
  void Poll();

  std::function<void()> Completed;

 protected:
  // The completion of an asynchronous command.
  virtual void Event_Completed();
  // Ends the operation without starting a process: sets ErrorCode and, when
  // asynchronous, raises the completion through the event loop as a finished
  // command would.
  void CompleteWithoutRunning(int errorCode);
  void SetErrorCode(int errorCode) { mErrorCode = errorCode; }

 private:
  struct Process;
  std::unique_ptr<Process> mProcess;
  int mErrorCode = 0;
};

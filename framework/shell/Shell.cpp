#include "framework/shell/Shell.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "framework/core/Exceptions.h"
#include "framework/core/LifetimeToken.h"
#include "framework/core/UnhandledException.h"

struct Shell::Process {
  QObject context;  // owns the connections; gone with the shell, so no late call
  QProcess* process = nullptr;
  std::string output;
  bool dispatching = false;  // inside a signal of process
  LifetimeToken lifetime;

  void Stop() {
    if (!process) return;
    QObject::disconnect(process, nullptr, &context, nullptr);
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      process->waitForFinished(5000);
    }
    // A process may not be deleted while it is still emitting its signal.
    if (dispatching)
      process->deleteLater();
    else
      delete process;
    process = nullptr;
  }
  // Runs a handler that may release the shell, and this with it.
  template <class F>
  void Dispatch(F&& f) {
    auto watch = lifetime.Watched();
    dispatching = true;
    RunEventHandler(std::forward<F>(f));
    if (watch.Alive()) dispatching = false;
  }
  void Collect() {
    if (process) output += process->readAll().toStdString();
  }
};

Shell::Shell() : mProcess(std::make_unique<Process>()) {}

Shell::~Shell() { mProcess->Stop(); }

void Shell::Execute(const std::string& program, const std::vector<std::string>& arguments) {
  if (IsRunning()) throw RuntimeException("The shell is still running a command.");
  mProcess->Stop();
  mProcess->output.clear();
  mErrorCode = 0;

  QStringList args;
  for (const auto& argument : arguments) args << QString::fromStdString(argument);
  auto* process = new QProcess;
  mProcess->process = process;
  process->setProcessChannelMode(QProcess::MergedChannels);
  if (!WorkingDirectory.empty()) process->setWorkingDirectory(QString::fromStdString(WorkingDirectory));

  if (Mode == 0) {
    process->start(QString::fromStdString(program), args);
    if (!process->waitForStarted(-1)) {
      mErrorCode = 127;
      return;
    }
    process->closeWriteChannel();
    process->waitForFinished(-1);
    mProcess->Collect();
    mErrorCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return;
  }

  QObject::connect(process, &QProcess::readyRead, &mProcess->context, [this] { mProcess->Collect(); });
  QObject::connect(process, &QProcess::finished, &mProcess->context, [this](int exitCode, QProcess::ExitStatus status) {
    mProcess->Collect();
    mErrorCode = status == QProcess::NormalExit ? exitCode : -1;
    // Last statement: the handler may release this shell.
    mProcess->Dispatch([this] { Event_Completed(); });
  });
  QObject::connect(process, &QProcess::errorOccurred, &mProcess->context, [this](QProcess::ProcessError error) {
    // A program that never started sends no finished signal.
    if (error != QProcess::FailedToStart) return;
    mErrorCode = 127;
    mProcess->Dispatch([this] { Event_Completed(); });
  });
  process->start(QString::fromStdString(program), args);
}

void Shell::CompleteWithoutRunning(int errorCode) {
  mProcess->Stop();
  mErrorCode = errorCode;
  if (Mode == 0) return;
  QTimer::singleShot(0, &mProcess->context, [this] { mProcess->Dispatch([this] { Event_Completed(); }); });
}

std::string Shell::Result() const {
  mProcess->Collect();
  return mProcess->output;
}

std::string Shell::ReadAll() {
  std::string text = Result();
  mProcess->output.clear();
  return text;
}

void Shell::Write(const std::string& text) {
  if (IsRunning()) mProcess->process->write(text.data(), static_cast<qint64>(text.size()));
}

void Shell::WriteLine(const std::string& text) { Write(text + "\n"); }

bool Shell::IsRunning() const { return mProcess->process && mProcess->process->state() != QProcess::NotRunning; }

void Shell::Close() {
  if (IsRunning()) mProcess->process->kill();
}

void Shell::Poll() {
  if (mProcess->process) mProcess->process->waitForFinished(0);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Shell::Event_Completed() {
  if (Completed) Completed();
}

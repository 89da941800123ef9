// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbDisplay.h"

#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

namespace kestrune::testing {

// Starts an Xvfb server, reads the display number it reports, and passes that to programs through
// Environment(). Start keeps its processes in started_ for the destructor to end, while Run waits
// for a short-lived tool and WaitForWindow polls through Run. If no number arrives, name_ stays
// empty.
XvfbDisplay::XvfbDisplay() {
  // -displayfd 1: Xvfb picks a free display and writes its number to us.
  server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
  if (!server_.waitForStarted(10000)) return;
  QByteArray number;
  QDeadlineTimer deadline(15000);
  // Output may come in pieces, so reading continues to the newline: "9" then "9\n" gives ":99".
  while (!number.contains('\n') && !deadline.hasExpired()) {
    server_.waitForReadyRead(200);
    number += server_.readAllStandardOutput();
  }
  if (number.trimmed().isEmpty()) return;
  name_ = ":" + QString::fromLatin1(number.trimmed());
}

XvfbDisplay::~XvfbDisplay() {
  // Each program leads a process group of its own, so what it started
  // (a window manager under its D-Bus session) ends with it.
  for (auto& process : started_) {
    if (process->state() != QProcess::NotRunning) {
      // A negative id signals the whole group; it equals the process id because Start calls setsid
      // in the child.
      const auto group = static_cast<pid_t>(process->processId());
      ::kill(-group, SIGTERM);
      if (!process->waitForFinished(3000)) {
        ::kill(-group, SIGKILL);
        process->waitForFinished(3000);
      }
    }
  }
  started_.clear();
  if (server_.state() != QProcess::NotRunning) {
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
      server_.kill();
      server_.waitForFinished(3000);
    }
  }
}

QProcessEnvironment XvfbDisplay::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", name_);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("WAYLAND_DISPLAY");
  if (env.value("XDG_RUNTIME_DIR").isEmpty()) {
    const QString runtime = QDir::temp().filePath("kestrune-test-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
  }
  // Applied last, so a variable from SetVariable overrides even DISPLAY or QT_QPA_PLATFORM.
  for (const QString& name : extra_.keys()) env.insert(name, extra_.value(name));
  return env;
}

void XvfbDisplay::SetVariable(const QString& name, const QString& value) {
  extra_.insert(name, value);
}

QProcess& XvfbDisplay::Start(const QString& program, const QStringList& arguments) {
  // Held by pointer, so the returned reference stays valid when the vector grows.
  started_.push_back(std::make_unique<QProcess>());
  QProcess& process = *started_.back();
  process.setProcessEnvironment(Environment());
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Runs in the child before the program is executed, making it the group leader the destructor
  // relies on.
  process.setChildProcessModifier([] { ::setsid(); });
  process.start(program, arguments);
  process.waitForStarted(10000);
  return process;
}

QByteArray XvfbDisplay::Run(const QString& program, const QStringList& arguments, int timeoutMs) {
  QProcess process;
  process.setProcessEnvironment(Environment());
  process.start(program, arguments);
  // A failed start, a timeout and a nonzero exit code all yield an empty result, discarding
  // partial output.
  if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(1000);
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

QString XvfbDisplay::WaitForWindow(const QString& pattern, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    // The deadline is checked only between searches, so one slow search can overrun timeoutMs by
    // up to about five seconds.
    const QByteArray ids = Run("xdotool", {"search", "--onlyvisible", "--name", pattern}, 5000);
    const QString first = QString::fromLatin1(ids).section('\n', 0, 0).trimmed();
    if (!first.isEmpty()) return first;
    QThread::msleep(100);
  }
  return QString();
}

}  // namespace kestrune::testing

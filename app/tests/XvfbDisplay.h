// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An X display of the test's own: Xvfb on a free display number, and the
// programs the test starts on it.  Everything started is ended by its
// process when the display goes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kestrune::testing {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();

  bool Ok() const { return !name_.isEmpty(); }
  bool ServerRunning() const { return server_.state() == QProcess::Running; }
  const QString& Name() const { return name_; }  // ":N"
  // The environment of a program on this display (xcb, not offscreen).
  QProcessEnvironment Environment() const;
  // Sets a variable of that environment for every program started later.
  void SetVariable(const QString& name, const QString& value);

  // Starts `program` on the display; it is ended with the display.
  QProcess& Start(const QString& program, const QStringList& arguments = {});
  // Runs a tool to its end (up to timeoutMs) and returns its output; ""
  // when it fails.
  QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 15000);

  // The id of the first visible window whose name matches `pattern`
  // (xdotool's search), waiting up to timeoutMs; "" when none came.
  QString WaitForWindow(const QString& pattern, int timeoutMs);

 private:
  QProcess server_;
  QString name_;
  QProcessEnvironment extra_;
  std::vector<std::unique_ptr<QProcess>> started_;
};

}  // namespace kestrune::testing

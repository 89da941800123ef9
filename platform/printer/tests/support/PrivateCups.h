// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CUPS scheduler of a test's own: its own folder, configuration and
// socket, and queues whose backend writes every job to a file there.  The
// machine's own CUPS is not touched.  CUPS_SERVER points at it while it runs.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kestrune::testing {

class PrivateCups {
 public:
  // True when the scheduler and lpadmin are installed.
  static bool Installed();
  // Points CUPS_SERVER at the socket every later scheduler of this process
  // will listen on.  The client library reads CUPS_SERVER once, at its
  // first use, so a test program calls this before anything prints.
  static void ReserveServer();

  // Starts the scheduler; see Running() and Error().
  PrivateCups();
  // Stops the scheduler it started and restores CUPS_SERVER.
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool Running() const { return error_.isEmpty(); }
  // Why it is not running: the step that failed and the scheduler's log.
  QString Error() const { return error_; }

  // Adds an enabled queue spooling to files, the scheduler's default when
  // `makeDefault`; with `letterOnly` its driver offers US Letter paper and
  // nothing else.  False (and Error() says why) when lpadmin fails.
  bool AddQueue(const QString& name, bool makeDefault, bool letterOnly = false);
  // The file of the next job that reached a queue's backend, once it is
  // complete; "" when none arrives within `timeoutMs`.
  QString WaitForJob(int timeoutMs);

 private:
  bool Run(const QString& program, const QStringList& arguments);
  QString Log() const;

  QString socket_;
  QTemporaryDir dir_;
  QProcess scheduler_;
  QByteArray oldServer_;
  bool hadServer_ = false;
  QString error_;
  int jobsTaken_ = 0;
};

}  // namespace kestrune::testing

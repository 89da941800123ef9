// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "OwnEnvironment.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Started detached with the environment the program was started with,
// without what it set for itself alone (ODBCINI, QT_QPA_PLATFORM).
bool StartDetached(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessEnvironment(EnvironmentForPrograms());
  return process.startDetached();
}

}  // namespace

bool QtShell::OpenLink(const QString& link) {
  // Only web links: a link built on a blank or broken site setting must not
  // turn into a local file or another handler.
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"http"_s && scheme != u"https"_s) return false;
  // xdg-open is what Qt itself would start on a desktop; here it gets the
  // environment of the programs this one starts.  Qt is left only the
  // desktops without it.
  const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
  if (!opener.isEmpty()) return StartDetached(opener, {url.toString(QUrl::FullyEncoded)});
  return QDesktopServices::openUrl(url);
}

bool QtShell::StartProgram(const QString& path) {
  if (path.isEmpty()) return false;
  return StartDetached(path, {});
}

}  // namespace kestrune

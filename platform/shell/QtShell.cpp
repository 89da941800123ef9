// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kestrune {

using namespace Qt::StringLiterals;

bool QtShell::OpenLink(const QString& link) {
  // Only web links: a link built on a blank or broken site setting must not
  // turn into a local file or another handler.
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"http"_s && scheme != u"https"_s) return false;
  return QDesktopServices::openUrl(url);
}

bool QtShell::StartProgram(const QString& path) {
  if (path.isEmpty()) return false;
  return QProcess::startDetached(path, {});
}

}  // namespace kestrune

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PastedPath.h"

#include <QUrl>

namespace kestrune {

using namespace Qt::StringLiterals;

QString PathOfPastedText(const QString& text) {
  QString path = text.trimmed();
  if (path.size() >= 2 && (path.front() == u'"' || path.front() == u'\'') &&
      path.back() == path.front()) {
    path = path.mid(1, path.size() - 2);
  }
  if (!path.startsWith(u"file:"_s, Qt::CaseInsensitive)) return path;
  const QUrl url(path);
  if (!url.isValid() || !url.isLocalFile()) return path;
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(u"localhost"_s, Qt::CaseInsensitive) != 0) {
    return url.toLocalFile();  // //host/path: no file of this machine
  }
  return url.path(QUrl::FullyDecoded);
}

}  // namespace kestrune

// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "QtCompat.h"

namespace kestrune {

using namespace Qt::StringLiterals;

bool InstallChineseQtTexts() {
  // Lives as long as the application that uses it.
  auto* texts = new QTranslator(QCoreApplication::instance());
  // Qt 5.15.2's translations (Debian 11) have Qt's own texts in qt_zh_CN
  // alone, without the qtbase catalogue of later ones.
  const QString folder = qtcompat::TranslationsPath();
  if (!texts->load(u"qtbase_zh_CN"_s, folder) && !texts->load(u"qt_zh_CN"_s, folder)) {
    delete texts;
    return false;
  }
  return QCoreApplication::installTranslator(texts);
}

}  // namespace kestrune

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
  if (!texts->load(u"qtbase_zh_CN"_s, qtcompat::TranslationsPath())) {
    delete texts;
    return false;
  }
  return QCoreApplication::installTranslator(texts);
}

}  // namespace kestrune

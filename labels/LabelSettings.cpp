// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelSettings.h"

#include <QStringList>

namespace kestrune {

using namespace Qt::StringLiterals;

LabelSettings ReadLabelSettings(Settings& settings) {
  LabelSettings label;
  label.offsetX = settings.Value(QString::fromUtf16(kLabelOffsetXKey), u"0"_s);
  label.offsetY = settings.Value(QString::fromUtf16(kLabelOffsetYKey), u"5"_s);
  const QString frame =
      settings.Value(QString::fromUtf16(kLabelFrameKey), u"printable"_s).trimmed();
  label.frame = frame.compare(u"paper"_s, Qt::CaseInsensitive) == 0 ? LabelFrame::Paper
                                                                    : LabelFrame::Printable;
  const QString preview =
      settings.Value(QString::fromUtf16(kLabelPreviewKey), u"true"_s).trimmed().toLower();
  label.preview = !QStringList{u"false"_s, u"0"_s, u"no"_s, u"off"_s}.contains(preview);
  return label;
}

}  // namespace kestrune

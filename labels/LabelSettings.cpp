// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelSettings.h"

#include <QStringList>

namespace kestrune {

using namespace Qt::StringLiterals;

LabelSettings ReadLabelSettings(Settings& settings) {
  LabelSettings label;
  label.offsetX = settings.Value(u"LabelOffsetX"_s, u"0"_s);
  label.offsetY = settings.Value(u"LabelOffsetY"_s, u"5"_s);
  const QString frame = settings.Value(u"LabelFrame"_s, u"printable"_s).trimmed();
  label.frame = frame.compare(u"paper"_s, Qt::CaseInsensitive) == 0 ? LabelFrame::Paper
                                                                    : LabelFrame::Printable;
  const QString preview = settings.Value(u"LabelPreview"_s, u"true"_s).trimmed().toLower();
  label.preview = !QStringList{u"false"_s, u"0"_s, u"no"_s, u"off"_s}.contains(preview);
  return label;
}

}  // namespace kestrune

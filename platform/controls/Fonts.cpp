// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QStringList>

namespace kestrune {

using namespace Qt::StringLiterals;

QStringList SongFallbacks() {
  // The windows are laid out for 宋体's metrics: half-width Latin letters
  // and digits, full-width CJK.  A face with the same metrics keeps every
  // number and caption inside its control, which matters more than the
  // serif look; the proportional CJK faces come last.
  return {u"SimSun"_s,
          u"NSimSun"_s,
          u"Noto Sans Mono CJK SC"_s,
          u"Noto Serif CJK SC"_s,
          u"Source Han Serif SC"_s,
          u"AR PL UMing CN"_s,
          u"Noto Sans CJK SC"_s,
          u"WenQuanYi Zen Hei Mono"_s,
          u"WenQuanYi Zen Hei"_s};
}

void InstallFontFallbacks() {
  const QStringList song = SongFallbacks();
  QFont::insertSubstitutions(u"宋体"_s, song);
  QFont::insertSubstitutions("SimSun", song.mid(1));
}

QFont MakeFont(const QString& family, double points, bool bold) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace kestrune

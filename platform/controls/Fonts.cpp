// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QStringList>

namespace kestrune {

using namespace Qt::StringLiterals;

void InstallFontFallbacks() {
  // The windows are laid out for 宋体's metrics: half-width Latin letters
  // and digits, full-width CJK.  A face with the same metrics keeps every
  // number and caption inside its control, which matters more than the
  // serif look; the proportional CJK faces come last.
  const QStringList song = {"SimSun",
                            "NSimSun",
                            "Noto Sans Mono CJK SC",
                            "Noto Serif CJK SC",
                            "Source Han Serif SC",
                            "AR PL UMing CN",
                            "Noto Sans CJK SC",
                            "WenQuanYi Zen Hei Mono",
                            "WenQuanYi Zen Hei"};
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

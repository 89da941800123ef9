#include "Fonts.h"

#include <QStringList>

namespace kestrune {

void InstallFontFallbacks() {
  // 宋体 is a Song (Ming) face: the serif CJK fonts are its closest kin.
  const QStringList song = {
      "SimSun",         "NSimSun",          "Noto Serif CJK SC", "Source Han Serif SC",
      "AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Zen Hei"};
  QFont::insertSubstitutions(QString::fromUtf8("宋体"), song);
  QFont::insertSubstitutions("SimSun", song.mid(1));
}

QFont MakeFont(const QString& family, double points, bool bold) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace kestrune

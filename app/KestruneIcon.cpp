// SPDX-License-Identifier: GPL-3.0-or-later
#include "KestruneIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrune {

QImage DrawKestruneIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);  // drawn on a 64 x 64 grid

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1d, 0x3a, 0x6e));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 11, 11);

  // Three finder patterns, as in the corners of a QR code.
  const QPointF corners[] = {{9, 9}, {37, 9}, {9, 37}};
  for (const QPointF& at : corners) {
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(at, QSizeF(18, 18)));
    painter.setBrush(QColor(0x1d, 0x3a, 0x6e));
    painter.drawRect(QRectF(at + QPointF(2.5, 2.5), QSizeF(13, 13)));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(at + QPointF(5, 5), QSizeF(8, 8)));
  }

  // A lightning bolt for the power supply, in the fourth corner.
  QPainterPath bolt;
  bolt.moveTo(49, 33);
  bolt.lineTo(38, 48);
  bolt.lineTo(45, 48);
  bolt.lineTo(41, 59);
  bolt.lineTo(55, 43);
  bolt.lineTo(48, 43);
  bolt.lineTo(53, 33);
  bolt.closeSubpath();
  painter.setBrush(QColor(0xff, 0xc8, 0x2e));
  painter.drawPath(bolt);
  return image;
}

QIcon KestruneIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(DrawKestruneIcon(size)));
  return icon;
}

}  // namespace kestrune

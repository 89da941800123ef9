// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureView.h"

#include <QPainter>

namespace kestrune {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(ModuleImage picture) {
  picture_ = std::move(picture);
  scaled_ = QImage();
  scaledAt_ = 0;
  update();
}

// The part of the box inside its window: the box may reach past the
// window's edges, and a code is only any use when all of it is in view.
QRect PictureView::ShownArea() const {
  const QWidget* parent = parentWidget();
  if (!parent) return rect();
  const QRect inParent = QRect(QPoint(0, 0), parent->size()).translated(-pos());
  const QRect area = rect().intersected(inParent);
  return area.isEmpty() ? rect() : area;
}

void PictureView::SetHint(const QString& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  update();
}

void PictureView::PaintHint(QPainter& painter) {
  const QRect area = ShownArea().adjusted(8, 8, -8, -8);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

void PictureView::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  if (!picture_) {
    if (hint_.isEmpty()) return;
    QPainter painter(this);
    PaintHint(painter);
    return;
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);

  const QRect area = ShownArea();
  const qreal ratio = devicePixelRatioF();
  const int deviceWidth = static_cast<int>(area.width() * ratio);
  const int deviceHeight = static_cast<int>(area.height() * ratio);
  const int scale = FitScale(picture_->width(), picture_->height(), deviceWidth, deviceHeight);
  if (scale == 0) {
    // Too small for one pixel per module: show all of it, unsmoothed.
    const QImage& whole = *picture_;
    const QSize fitted = whole.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(area.topLeft() + QPoint((area.width() - fitted.width()) / 2,
                                                    (area.height() - fitted.height()) / 2),
                            fitted),
                      whole);
    return;
  }
  if (scale != scaledAt_) {
    scaled_ = ScaleModules(*picture_, scale, QImage::Format_RGB32);
    scaled_.setDevicePixelRatio(ratio);
    scaledAt_ = scale;
  }
  // Whole device pixels for the offset too, so no module straddles a pixel.
  const int left =
      static_cast<int>(area.left() * ratio) + (deviceWidth - picture_->width() * scale) / 2;
  const int top =
      static_cast<int>(area.top() * ratio) + (deviceHeight - picture_->height() * scale) / 2;
  painter.drawImage(QPointF(left / ratio, top / ratio), scaled_);
}

}  // namespace kestrune

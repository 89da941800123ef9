// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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

void PictureView::SetCaptionRoom(QSize room) {
  if (room == captionRoom_) return;
  captionRoom_ = room;
  update();
}

namespace {

constexpr int kCaptionGap = 4;  // pixels between the quiet zone and the caption
// The symbol pictures carry a quiet zone of 4 modules (ISO/IEC 18004, 5.3.8).
constexpr int kQuietModules = 4;

QRect ToDevice(const QRect& logical, qreal ratio) {
  return QRect(static_cast<int>(logical.left() * ratio), static_cast<int>(logical.top() * ratio),
               static_cast<int>(logical.width() * ratio),
               static_cast<int>(logical.height() * ratio));
}

QRectF ToLogical(const QRect& device, qreal ratio) {
  return QRectF(device.left() / ratio, device.top() / ratio, device.width() / ratio,
                device.height() / ratio);
}

}  // namespace

PictureView::Layout PictureView::Arrange() const {
  const Layout base = ArrangeWith(captionRoom_);
  if (captionRoom_.isEmpty() || base.scale == 0) return base;
  const double perModule = base.scale / devicePixelRatioF();
  const double zoom = std::min(kCaptionMostZoom, perModule / kCaptionGrowsFrom);
  if (zoom <= 1) return base;
  // The larger caption takes its room from the picture, which may come out
  // a step smaller; the caption then keeps the zoom it was made for.
  const QSize grown(static_cast<int>(std::lround(captionRoom_.width() * zoom)),
                    static_cast<int>(std::lround(captionRoom_.height() * zoom)));
  const Layout layout = ArrangeWith(grown);
  return layout.scale > 0 ? layout : base;
}

PictureView::Layout PictureView::ArrangeWith(QSize captionRoom) const {
  const qreal ratio = devicePixelRatioF();
  const QRect area = ToDevice(ShownArea(), ratio);
  const bool room = !captionRoom.isEmpty();
  const int roomW = room ? static_cast<int>(std::ceil(captionRoom.width() * ratio)) : 0;
  const int roomH = room ? static_cast<int>(std::ceil(captionRoom.height() * ratio)) : 0;
  const int gap = room ? static_cast<int>(std::ceil(kCaptionGap * ratio)) : 0;
  Layout layout;
  if (!picture_) {
    if (room) {
      layout.caption = QRect(area.left() + (area.width() - roomW) / 2,
                             area.bottom() + 1 - roomH - gap, roomW, roomH);
    }
    return layout;
  }
  const int w = picture_->width();
  const int h = picture_->height();
  const int whole = FitScale(w, h, area.width(), area.height());
  const int under = FitScale(w, h, area.width(), area.height() - roomH - gap);
  const int beside = FitScale(w, h, area.width() - roomW - gap, area.height());
  // Beside only where it costs nothing and under is not as good: on a wide
  // window there is room to the right, on a square one below.
  const bool putBeside = room && beside == whole && under < whole && whole > 0;
  layout.scale = room && !putBeside ? under : whole;
  QSize size(w * layout.scale, h * layout.scale);
  if (layout.scale == 0) {
    // Too small for one pixel per module: all of it, shrunk.
    size = QSize(w, h).scaled(
        QSize(std::max(1, area.width()), std::max(1, area.height() - roomH - gap)),
        Qt::KeepAspectRatio);
  }
  if (putBeside) {
    const int left = area.left() + (area.width() - size.width() - gap - roomW) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    layout.picture = QRect(QPoint(left, top), size);
    // Level with the code's last row of modules, where the eye ends reading
    // it (the quiet zone's lower edge lies four modules further down).
    const int codeBottom =
        layout.picture.bottom() + 1 - (layout.scale > 0 ? kQuietModules * layout.scale : 0);
    layout.caption = QRect(layout.picture.right() + 1 + gap,
                           std::max(layout.picture.top(), codeBottom - roomH), roomW, roomH);
  } else {
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height() - gap - roomH) / 2;
    layout.picture = QRect(QPoint(left, top), size);
    if (room) {
      const int captionLeft = std::clamp(layout.picture.center().x() + 1 - roomW / 2, area.left(),
                                         std::max(area.left(), area.right() + 1 - roomW));
      layout.caption = QRect(captionLeft, layout.picture.bottom() + 1 + gap, roomW, roomH);
    }
  }
  return layout;
}

QRect PictureView::CaptionPlace() const {
  return ToLogical(Arrange().caption, devicePixelRatioF()).toAlignedRect();
}

QRectF PictureView::PicturePlace() const {
  return ToLogical(Arrange().picture, devicePixelRatioF());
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

  const qreal ratio = devicePixelRatioF();
  const Layout layout = Arrange();
  if (layout.scale == 0) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(ToLogical(layout.picture, ratio), *picture_);
    return;
  }
  if (layout.scale != scaledAt_) {
    scaled_ = ScaleModules(*picture_, layout.scale, QImage::Format_RGB32);
    scaled_.setDevicePixelRatio(ratio);
    scaledAt_ = layout.scale;
  }
  // Whole device pixels for the offset too, so no module straddles a pixel.
  painter.drawImage(QPointF(layout.picture.left() / ratio, layout.picture.top() / ratio), scaled_);
}

}  // namespace kestrune

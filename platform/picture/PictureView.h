// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a picture of modules (PictureImage.h) at the largest whole number of device pixels per
// module that fits the part of the box inside its window, centred there on
// white.  Without a picture it paints only its hint, if any, so the window
// shows through.  A box smaller than the picture shows it
// shrunk to fit, still without smoothing.

#include <QImage>
#include <QString>
#include <QWidget>

#include "PictureImage.h"

class QPainter;

namespace kestrune {

class PictureView : public QWidget {
 public:
  explicit PictureView(QWidget* parent);

  void SetPicture(ModuleImage picture);
  const ModuleImage& Picture() const { return picture_; }
  // Drawn in the shown area while there is no picture; "" draws nothing.
  void SetHint(const QString& hint);
  const QString& Hint() const { return hint_; }

  // Room (in pixels) kept free for a caption beside or under the picture,
  // never over a module or the quiet zone: beside it when that costs the
  // picture no pixel per module, else under it, the picture a step smaller
  // if need be.  An empty size keeps no room.
  void SetCaptionRoom(QSize room);
  // Where the caption goes, in the box's pixels (under the shown area's
  // middle while there is no picture); empty without room.  A large code
  // gets a larger caption: the room grows with the pixels per module past
  // kCaptionGrowsFrom, up to kCaptionMostZoom times, so the caption stays
  // legible beside a code that fills a maximised window.  Beside the code it
  // stands level with the last row of modules, under it centred below the
  // quiet zone.
  QRect CaptionPlace() const;
  static constexpr int kCaptionGrowsFrom = 12;  // logical pixels per module
  static constexpr double kCaptionMostZoom = 3;
  // Where the picture is drawn, quiet zone included, in the box's pixels;
  // empty without a picture.
  QRectF PicturePlace() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The picture's and the caption's places in device pixels, and the scale
  // (0: too small for one pixel per module, shown shrunk in `picture`).
  struct Layout {
    int scale = 0;
    QRect picture;
    QRect caption;
  };
  Layout Arrange() const;
  Layout ArrangeWith(QSize captionRoom) const;
  QRect ShownArea() const;

  void PaintHint(QPainter& painter);

  ModuleImage picture_;
  QString hint_;
  QSize captionRoom_;
  QImage scaled_;  // the picture at the scale last painted
  int scaledAt_ = 0;
};

}  // namespace kestrune

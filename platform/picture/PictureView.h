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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect ShownArea() const;

  void PaintHint(QPainter& painter);

  ModuleImage picture_;
  QString hint_;
  QImage scaled_;  // the picture at the scale last painted
  int scaledAt_ = 0;
};

}  // namespace kestrune

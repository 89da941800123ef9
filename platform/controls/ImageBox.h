// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image box showing a picture of modules (see PictureView); without a
// picture it is an invisible area that still reports the mouse.

#include <QRect>

#include "Control.h"
#include "PictureImage.h"

class QWidget;

namespace kestrune {

class PictureView;

class ImageBox : public Control {
 public:
  explicit ImageBox(QWidget* parent);

  // No picture (nullptr) shows nothing.
  void SetPicture(ModuleImage picture);
  const ModuleImage& Picture() const;
  // A short text shown while the box has no picture ("" for none).
  void SetHint(const QString& hint);
  QString Hint() const;

  // Room kept free beside or under the picture for a caption, in twips
  // (see PictureView); 0 x 0 keeps none.
  void SetCaptionRoom(int widthTwips, int heightTwips);
  // Where that caption goes, in twips of the box's window; empty without room.
  QRect CaptionPlace() const;

  // The right button asked for the box's menu (mouse or menu key).
  Event<> ContextMenu;

 private:
  PictureView* view_;
};

}  // namespace kestrune

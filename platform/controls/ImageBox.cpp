// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBox.h"

#include <QContextMenuEvent>

#include "PictureView.h"

namespace kestrune {

namespace {

// Turns a menu request on the picture widget into a call of the owning box's event. When that
// event tests false the request is ignored, and Qt then offers it to the parent widget.
class ImageBoxView : public PictureView {
 public:
  ImageBoxView(QWidget* parent, Event<>& menu) : PictureView(parent), menu_(menu) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (menu_) {
      menu_();
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  Event<>& menu_;
};

}  // namespace

// The base is built before ContextMenu, so the view may only bind the reference here, not call it.
ImageBox::ImageBox(QWidget* parent)
    : Control(new ImageBoxView(parent, ContextMenu), MouseClicks::Raise),
      view_(static_cast<PictureView*>(Widget())) {}

void ImageBox::SetPicture(ModuleImage picture) {
  view_->SetPicture(std::move(picture));
}

const ModuleImage& ImageBox::Picture() const {
  return view_->Picture();
}

void ImageBox::SetHint(const QString& hint) {
  view_->SetHint(hint);
}

QString ImageBox::Hint() const {
  return view_->Hint();
}

}  // namespace kestrune

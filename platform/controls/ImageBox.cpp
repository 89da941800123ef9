// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBox.h"

#include <QContextMenuEvent>
#include <cmath>

#include "PictureView.h"
#include "Twips.h"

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

void ImageBox::SetCaptionRoom(int widthTwips, int heightTwips) {
  view_->SetCaptionRoom(QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)));
}

QRect ImageBox::CaptionPlace() const {
  const QRect pixels = view_->CaptionPlace();
  if (pixels.isEmpty()) return {};
  const auto twips = [](int px) { return static_cast<int>(std::lround(PixelsToTwips(px))); };
  const QRect inWindow = pixels.translated(view_->pos());
  return QRect(twips(inWindow.left()), twips(inWindow.top()), twips(inWindow.width()),
               twips(inWindow.height()));
}

}  // namespace kestrune

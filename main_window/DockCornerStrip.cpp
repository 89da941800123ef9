// SPDX-License-Identifier: GPL-3.0-or-later
#include "DockCornerStrip.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace kestrune {

namespace {

// Keeps one dark top-level window for the owner's whole life and only places, shows or hides it.
// Entering and moving both end in the one callback given to the constructor, so whatever that
// callback uses must stay usable while the strip exists.
class StripWindow : public QWidget {
 public:
  explicit StripWindow(std::function<void()> mouseMoved)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
        mouseMoved_(std::move(mouseMoved)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would go
    // unnoticed.
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(colours);
    setAutoFillBackground(true);
  }

 protected:
  // A mouse pushed into the corner enters the strip without moving over it.
  void enterEvent(QEnterEvent*) override { mouseMoved_(); }
  void mouseMoveEvent(QMouseEvent*) override { mouseMoved_(); }

 private:
  std::function<void()> mouseMoved_;
};

}  // namespace

DockCornerStrip::DockCornerStrip(std::function<void()> mouseMoved)
    : strip_(std::make_unique<StripWindow>(std::move(mouseMoved))) {}

// Defined here because destroying the unique_ptr needs the complete QWidget type, which the header
// only forward-declares.
DockCornerStrip::~DockCornerStrip() = default;

void DockCornerStrip::ShowOver(const QRect& area) {
  if (area.isEmpty()) {
    Hide();
    return;
  }
  // Placed before it is shown, so it does not appear at an earlier position first.
  strip_->setGeometry(area);
  strip_->show();
  strip_->raise();
}

void DockCornerStrip::Hide() {
  strip_->hide();
}

bool DockCornerStrip::Shown() const {
  return strip_->isVisible();
}

QWidget* DockCornerStrip::Widget() const {
  return strip_.get();
}

}  // namespace kestrune

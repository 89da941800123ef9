// SPDX-License-Identifier: GPL-3.0-or-later
#include "DockCornerStrip.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "QtCompat.h"

namespace kestrune {

namespace {

class StripWindow : public QWidget {
 public:
  explicit StripWindow(std::function<void()> mouseMoved)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus),
        mouseMoved_(std::move(mouseMoved)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // An ARGB window: mutter and muffin draw no shadow round one (they do
    // round an opaque override-redirect window); it paints itself opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
  }

  // Where the mouse stood when the strip appeared: an enter without a
  // movement from there is the strip coming to the mouse, not the reverse.
  void RememberMouse() { shownUnder_ = QCursor::pos(); }

 protected:
  // A mouse pushed into the corner enters the strip without moving over it.
  void enterEvent(qtcompat::EnterEvent* event) override {
    if (qtcompat::GlobalPosition(*event).toPoint() == shownUnder_) return;
    mouseMoved_();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (qtcompat::GlobalPosition(*event).toPoint() == shownUnder_) return;
    mouseMoved_();
  }
  void leaveEvent(QEvent*) override { shownUnder_ = QPoint(-1, -1); }

  // Dark with a light rim: seen on a dark desktop as on a light one.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor(0x20, 0x20, 0x20));
  }

 private:
  std::function<void()> mouseMoved_;
  QPoint shownUnder_{-1, -1};
};

}  // namespace

DockCornerStrip::DockCornerStrip(std::function<void()> mouseMoved)
    : strip_(std::make_unique<StripWindow>(std::move(mouseMoved))) {}

DockCornerStrip::~DockCornerStrip() = default;

namespace {

// Off every monitor: the strip put away stays mapped here (see Hide).
const QRect kPutAway(-100, -100, 1, 1);

}  // namespace

void DockCornerStrip::ShowOver(const QRect& area) {
  if (area.isEmpty()) {
    Hide();
    return;
  }
  auto* strip = static_cast<StripWindow*>(strip_.get());
  if (!shown_) strip->RememberMouse();
  shown_ = true;
  strip->setGeometry(area);
  strip->show();
  strip->raise();
}

// Mutter takes a window mapped during show-desktop for the user's choice of
// that window: it minimises all the others and ends show-desktop, so a
// strip mapped anew there would leave the main window minimised for good.
// Once mapped, the strip is put away off the screen instead of unmapped.
void DockCornerStrip::Hide() {
  shown_ = false;
  strip_->setGeometry(kPutAway);
  strip_->show();
}

bool DockCornerStrip::Shown() const {
  return shown_;
}

QWidget* DockCornerStrip::Widget() const {
  return strip_.get();
}

}  // namespace kestrune

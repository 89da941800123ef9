// SPDX-License-Identifier: GPL-3.0-or-later
#include "DockCornerStrip.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "QtCompat.h"
#include "Workspaces.h"

namespace kestrune {

namespace {

// How long the mouse rests on the strip before the window comes back: a
// mouse thrown into the screen's corner crosses the strip on its way there
// in a few milliseconds, and then the desktop's own corner (GNOME's hot
// corner, KWin's screen edge) is what the user meant, not both.
constexpr int kRestMs = 120;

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
    resize(1, 1);
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    connect(&rest_, &QTimer::timeout, this, [this] {
      if (geometry().contains(last_) && last_ != desktopCorner_) mouseMoved_();
    });
  }

  // Where the mouse stood when the strip appeared: an enter without a
  // movement from there is the strip coming to the mouse, not the reverse.
  void RememberMouse() { shownUnder_ = QCursor::pos(); }
  // The screen's own corner pixel where the strip covers one: the desktop's
  // corner, never the strip's.
  void KeepFree(std::optional<QPoint> corner) {
    desktopCorner_ = corner.value_or(QPoint(kNowhere, kNowhere));
  }

 protected:
  // A mouse pushed into the corner enters the strip without moving over it.
  void enterEvent(qtcompat::EnterEvent* event) override {
    Moved(qtcompat::GlobalPosition(*event).toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    Moved(qtcompat::GlobalPosition(*event).toPoint());
  }
  void leaveEvent(QEvent*) override {
    shownUnder_ = QPoint(kNowhere, kNowhere);
    rest_.stop();
  }
  void hideEvent(QHideEvent*) override { rest_.stop(); }

  // Dark with a light rim: seen on a dark desktop as on a light one.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor(0x20, 0x20, 0x20));
  }

 private:
  static constexpr int kNowhere = -1000000;

  void Moved(QPoint global) {
    if (global == shownUnder_) return;
    last_ = global;
    if (global == desktopCorner_) {
      rest_.stop();
    } else if (!rest_.isActive()) {
      rest_.start();
    }
  }

  std::function<void()> mouseMoved_;
  QPoint shownUnder_{kNowhere, kNowhere};
  QPoint desktopCorner_{kNowhere, kNowhere};
  QPoint last_{kNowhere, kNowhere};
  QTimer rest_;
};

}  // namespace

DockCornerStrip::DockCornerStrip(std::function<void()> mouseMoved)
    : strip_(std::make_unique<StripWindow>(std::move(mouseMoved))) {}

DockCornerStrip::~DockCornerStrip() = default;

namespace {

// Off every monitor, at the strip's own size: the strip put away stays
// mapped there (see Hide).  Only moved back, it is drawn again; made 1 x 1
// there and brought back at its size, mutter and muffin left it out of the
// picture (mapped at its place, and not one pixel of it on the screen).
QPoint PutAwayCorner(const QSize& size) {
  return {-100 - size.width(), -100 - size.height()};
}

}  // namespace

void DockCornerStrip::ShowOver(const QRect& area) {
  if (area.isEmpty()) {
    Hide();
    return;
  }
  auto* strip = static_cast<StripWindow*>(strip_.get());
  if (!shown_) {
    strip->RememberMouse();
    // Moved back from where it was put away, muffin now and then leaves
    // the strip out of the picture (after a workspace switch): mapped anew
    // it is drawn, wherever show-desktop does not forbid a new map.
    if (strip->isVisible() && !ShowingDesktop()) strip->hide();
  }
  shown_ = true;
  std::optional<QPoint> corner;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (area.contains(screen->geometry().topLeft())) corner = screen->geometry().topLeft();
  }
  strip->KeepFree(corner);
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
  strip_->move(PutAwayCorner(strip_->size()));
  strip_->show();
}

bool DockCornerStrip::Shown() const {
  return shown_;
}

QWidget* DockCornerStrip::Widget() const {
  return strip_.get();
}

}  // namespace kestrune

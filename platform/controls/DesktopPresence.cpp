// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPresence.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "DockCornerStrip.h"
#include "KeepAbove.h"
#include "Workspaces.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

bool OnX11() {
  return QGuiApplication::platformName() == u"xcb"_s;
}

ScreenArea AreaOf(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// How long the window manager gets to put a window where it was asked.
constexpr auto kSettleTime = std::chrono::seconds(3);
// Looks in a row that find it there before it counts as settled: some
// window managers place a window anew a moment after mapping it.
constexpr int kSettledLooks = 4;
constexpr int kMostMoves = 10;
// How long a window asked to show may stay off the screen before it is asked again.
constexpr auto kAskAgainAfter = std::chrono::milliseconds(1000);

}  // namespace

DesktopPresence::DesktopPresence(QWidget& window, DockCornerStrip& strip)
    : window_(window), strip_(strip) {
  look_.setSingleShot(true);
  look_.setInterval(0);
  connect(&look_, &QTimer::timeout, this, [this] { Look(); });
  // Openbox's show-desktop unmaps the frame alone, which tells the window
  // nothing: the screen is asked a few times a second.
  poll_.setInterval(250);
  connect(&poll_, &QTimer::timeout, this, [this] { Look(); });
  settle_.setInterval(50);
  connect(&settle_, &QTimer::timeout, this, [this] { Settle(); });

  auto monitorsChanged = [this] {
    QTimer::singleShot(0, this, [this] {
      if (presence_) presence_->MonitorsChanged();
    });
  };
  auto watch = [this, monitorsChanged](QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, monitorsChanged);
    // A panel come or gone moves the corner the strip stands at.
    connect(screen, &QScreen::availableGeometryChanged, this, monitorsChanged);
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [watch, monitorsChanged](QScreen* screen) {
    watch(screen);
    monitorsChanged();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, monitorsChanged);
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, monitorsChanged);
}

void DesktopPresence::LookAgain() {
  if (!look_.isActive()) look_.start();
}

bool DesktopPresence::OnScreen() const {
  if (!window_.isVisible()) return false;
  // On X11 the server's word: Qt takes the window for shown as soon as it
  // asked, and for minimised before the window manager has done it.
  if (OnX11()) {
    if (!ViewableOnScreen(window_)) return false;
    // KWin leaves a window kept on top on the shown desktop, but takes the
    // keyboard from it: unless the user has gone back to one of the
    // program's windows (this one, or a dialog open over it), it counts as
    // put away with the rest, so that the strip stands in for it and brings
    // it back with the keyboard.
    return QApplication::activeWindow() != nullptr || !ShowingDesktop();
  }
  return !window_.isMinimized();
}

void DesktopPresence::Look() {
  if (!presence_) return;
  if (presence_->CurrentState() == WindowPresence::State::Hidden) {
    poll_.stop();
  } else if (OnX11() && !poll_.isActive()) {
    poll_.start();
  }
  const bool seen = OnScreen();
  if (reported_ && seen == seen_) return;
  reported_ = true;
  seen_ = seen;
  presence_->WindowSeen(seen);
}

std::vector<ScreenArea> DesktopPresence::Monitors() const {
  std::vector<ScreenArea> monitors;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) monitors.push_back(AreaOf(primary->geometry()));
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) monitors.push_back(AreaOf(screen->geometry()));
  }
  if (monitors.empty()) monitors.push_back(ScreenArea{});
  return monitors;
}

ScreenArea DesktopPresence::WorkArea(const ScreenArea& monitor) const {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (AreaOf(screen->geometry()) == monitor) {
      // Qt's from _NET_WORKAREA (per monitor where mutter gives it so).
      const ScreenArea work = AreaOf(screen->availableGeometry());
      if (work.width > 0 && work.height > 0) return work;
    }
  }
  return monitor;
}

ScreenArea DesktopPresence::WindowFrame() const {
  if (OnX11() && window_.isVisible()) {
    const std::optional<QPoint> client = ClientOnScreen(window_);
    const std::optional<QMargins> extents = FrameExtents(window_);
    if (client && extents && ViewableOnScreen(window_)) {
      const QSize size = window_.size();
      return {client->x() - extents->left(), client->y() - extents->top(),
              size.width() + extents->left() + extents->right(),
              size.height() + extents->top() + extents->bottom()};
    }
  }
  return AreaOf(window_.frameGeometry());
}

void DesktopPresence::KeepOnEveryWorkspace() {
  sticky_ = true;
  ShowOnAllWorkspaces(window_);
}

void DesktopPresence::Resize(const ScreenArea& area, Placement placement) {
  if (const std::optional<QMargins> extents = FrameExtents(window_)) {
    frame_ = *extents;
  } else if (!OnX11() && window_.windowHandle()) {
    frame_ = window_.windowHandle()->frameMargins();
  }
  if (placement == Placement::ClientArea) {
    window_.setGeometry(area.x, area.y, area.width, area.height);
    return;
  }
  window_.setGeometry(area.x + frame_.left(), area.y + frame_.top(),
                      std::max(1, area.width - frame_.left() - frame_.right()),
                      std::max(1, area.height - frame_.top() - frame_.bottom()));
}

void DesktopPresence::ShowWindow(const ScreenArea& area, Placement placement) {
  target_ = area;
  placement_ = placement;
  // Shown now means seen now, not hidden with the rest of the desktop.
  EndShowingDesktop();
  if (sticky_) ShowOnAllWorkspaces(window_);
  Resize(area, placement);
  const bool minimised = window_.isMinimized() || (window_.isVisible() && !OnScreen());
  if (window_.isMinimized()) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
  window_.show();
  window_.raise();
  window_.activateWindow();
  // Back from the dock: the user asked for it, as through the task bar.
  if (minimised) ActivateAsTaskBar(window_);
  StartSettling(true);
  LookAgain();
}

void DesktopPresence::PlaceWindow(const ScreenArea& frame) {
  target_ = frame;
  placement_ = Placement::OuterFrame;
  Resize(frame, placement_);
  StartSettling(false);
}

void DesktopPresence::MinimiseWindow() {
  settle_.stop();
  // Window managers minimise a window's own windows with it: the QR window
  // would go with the main window.
  ForEachOwned([](QWidget& owned) { ReleaseFromOwner(owned); });
  window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
  LookAgain();
}

void DesktopPresence::WithdrawWindow() {
  settle_.stop();
  window_.hide();
  LookAgain();
}

void DesktopPresence::ShowStrip(const ScreenArea& area) {
  strip_.ShowOver(QRect(area.x, area.y, area.width, area.height));
}

void DesktopPresence::HideStrip() {
  strip_.Hide();
}

void DesktopPresence::StartSettling(bool activate) {
  activate_ = activate;
  askedAgain_ = false;
  settledLooks_ = 0;
  moves_ = 0;
  settleDeadline_ = std::chrono::steady_clock::now() + kSettleTime;
  settle_.start();
}

void DesktopPresence::Settle() {
  if (!window_.isVisible() || std::chrono::steady_clock::now() > settleDeadline_) {
    settle_.stop();
    return;
  }
  if (!OnX11()) {
    // Qt's own geometry is all there is; what was set is what stands.
    settle_.stop();
    return;
  }
  if (!ViewableOnScreen(window_)) {
    // Shown, minimised and shown again before the window manager had taken
    // the window at all, the last request can be lost: asked once more.
    if (activate_ && !askedAgain_ &&
        std::chrono::steady_clock::now() > settleDeadline_ - kSettleTime + kAskAgainAfter) {
      askedAgain_ = true;
      window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
      window_.show();
      ActivateAsTaskBar(window_);
    }
    return;
  }
  const std::optional<QPoint> client = ClientOnScreen(window_);
  const std::optional<QMargins> extents = FrameExtents(window_);
  if (!client) return;
  // Not framed yet: the outer frame's place cannot be told.
  if (placement_ == Placement::OuterFrame && !extents) return;
  if (activate_) {
    // Mapped now, this window went on top of the others: the windows kept
    // above it are its own again and go back above it, and a dialog opened
    // meanwhile stays above them all.  (The keyboard is not asked for
    // again: it was asked for with the show, and the dialog would lose it.)
    activate_ = false;
    ForEachOwned([this](QWidget& owned) {
      KeepAbove(owned, window_);
      owned.raise();
    });
    if (QWidget* modal = QApplication::activeModalWidget()) modal->raise();
  }
  const QMargins margins = extents.value_or(QMargins());
  const bool frameChanged = margins != frame_;
  frame_ = margins;
  const QPoint want = placement_ == Placement::ClientArea
                          ? QPoint(target_.x, target_.y)
                          : QPoint(target_.x + margins.left(), target_.y + margins.top());
  const QSize wantSize =
      placement_ == Placement::ClientArea
          ? QSize(target_.width, target_.height)
          : QSize(std::max(1, target_.width - margins.left() - margins.right()),
                  std::max(1, target_.height - margins.top() - margins.bottom()));
  if (*client == want && window_.size() == wantSize) {
    if (++settledLooks_ >= kSettledLooks) settle_.stop();
    return;
  }
  settledLooks_ = 0;
  // A window manager that keeps the window elsewhere on purpose (away from
  // a panel, say) is not argued with for long.
  if (moves_ >= kMostMoves) {
    settle_.stop();
    return;
  }
  if (frameChanged || window_.size() != wantSize) {
    window_.resize(wantSize);
  }
  MoveClientTo(window_, want);
  ++moves_;
}

void DesktopPresence::ForEachOwned(const std::function<void(QWidget&)>& action) const {
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window_ || !other->isVisible() || !other->windowHandle() ||
        other->windowHandle()->transientParent() != window_.windowHandle()) {
      continue;
    }
    action(*other);
  }
}

}  // namespace kestrune

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopPresence.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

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

}  // namespace

DesktopPresence::DesktopPresence(QWidget& window, DockCornerStrip& strip)
    : window_(window), strip_(strip) {
  look_.setSingleShot(true);
  look_.setInterval(0);
  connect(&look_, &QTimer::timeout, this, [this] { Look(); });
  if (OnX11()) qApp->installNativeEventFilter(this);
  // The keyboard gone to another program, or back (KWin's show-desktop).
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { LookAgain(); });
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  connect(&wake_, &QTimer::timeout, this, [this] {
    // What the screen shows now first: the time's rule is about that.
    Look();
    if (presence_) presence_->TimePassed();
  });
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

DesktopPresence::~DesktopPresence() {
  if (qApp) qApp->removeNativeEventFilter(this);
}

void DesktopPresence::WatchFrameAndRoot() {
  xcb_connection_t* connection = qtcompat::X11Connection();
  if (!connection) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  root_ = root;
  if (!rootWatched_) {
    // Added to what Qt selects on the root already.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes) {
      const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
      std::free(attributes);
      xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
      rootWatched_ = true;
    }
  }
  // The frame: the window's ancestor just below the root.
  xcb_window_t frame = 0;
  if (window_.isVisible()) {
    xcb_window_t at = static_cast<xcb_window_t>(window_.winId());
    for (int depth = 0; depth < 8; ++depth) {
      xcb_query_tree_reply_t* tree =
          xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr);
      if (!tree) break;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root || parent == XCB_WINDOW_NONE) break;
      at = parent;
    }
    if (at != static_cast<xcb_window_t>(window_.winId())) frame = at;
  }
  if (frame == watchedFrame_) return;
  watchedFrame_ = frame;
  if (frame == 0) return;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, frame, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
}

bool DesktopPresence::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qtcompat::NativeEventResult*) {
  if (eventType != "xcb_generic_event_t" || !presence_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto window = static_cast<xcb_window_t>(window_.winId());
  switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY: {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->window == window || (watchedFrame_ && map->window == watchedFrame_)) LookAgain();
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
      if (unmap->window == window || (watchedFrame_ && unmap->window == watchedFrame_)) {
        LookAgain();
      }
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (reparent->window == window) LookAgain();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (watchedFrame_ && destroyed->window == watchedFrame_) {
        watchedFrame_ = 0;
        LookAgain();
      }
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      // WM_STATE and _NET_WM_STATE of the window (minimised, hidden), and
      // the root's _NET_SHOWING_DESKTOP and _NET_ACTIVE_WINDOW: any change
      // of the window's or the root's is looked at (they are rare).
      const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (property->window == window || (root_ && property->window == root_)) {
        LookAgain();
      }
      break;
    }
    default:
      break;
  }
  return false;
}

void DesktopPresence::LookAgain() {
  if (!look_.isActive()) look_.start();
}

WindowReport DesktopPresence::Report() const {
  WindowReport report;
  report.mapped = report.viewable = window_.isVisible();
  report.iconic = window_.isMinimized();
  // On X11 the server's word: Qt takes the window for shown as soon as it
  // asked, and for minimised before the window manager has done it.
  if (const std::optional<WindowMapState> state = ReadMapState(window_);
      state && window_.isVisible()) {
    report.mapped = state->mapped;
    report.viewable = state->viewable;
    report.iconic = state->iconic;
    report.hidden = state->hidden;
    report.showingDesktop = ShowingDesktop();
    report.programActive = QApplication::activeWindow() != nullptr;
  }
  return report;
}

bool DesktopPresence::OnScreen() const {
  return WindowPresence::OnScreen(Report());
}

void DesktopPresence::Look() {
  if (!presence_) return;
  if (OnX11()) WatchFrameAndRoot();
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

bool DesktopPresence::ManagesWindows() const {
  return WindowManagerRunning();
}

std::chrono::steady_clock::time_point DesktopPresence::Now() const {
  return std::chrono::steady_clock::now();
}

void DesktopPresence::WakeAt(std::chrono::steady_clock::time_point when) {
  const auto delay = std::chrono::ceil<std::chrono::milliseconds>(when - Now());
  wake_.start(std::max<std::chrono::milliseconds::rep>(0, delay.count()));
}

void DesktopPresence::StartSettling(bool activate) {
  activate_ = activate;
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
  // Not on the screen yet: the model asks again if need be.
  if (!ViewableOnScreen(window_)) return;
  const std::optional<QPoint> client = ClientOnScreen(window_);
  const std::optional<QMargins> extents = FrameExtents(window_);
  if (!client) return;
  if (activate_) {
    // Mapped now, this window went on top of the others: the windows kept
    // above it are its own again and go back above it, and a dialog opened
    // meanwhile stays above them all.  (The keyboard is not asked for
    // again: it was asked for with the show, and the dialog would lose it.)
    // Window managers that put no frame round windows (i3) or none at all
    // get there too.
    activate_ = false;
    // Brought back on another workspace, marco moves the window to that
    // one: it is asked to be on every workspace again.
    if (sticky_) ShowOnAllWorkspaces(window_);
    ForEachOwned([this](QWidget& owned) {
      KeepAbove(owned, window_);
      owned.raise();
    });
    if (QWidget* modal = QApplication::activeModalWidget()) modal->raise();
  }
  if (!WindowManagerRunning()) {
    // Nobody moves the window: where it was put, it stands.
    settle_.stop();
    return;
  }
  // Not framed yet: the outer frame's place cannot be told.
  if (placement_ == Placement::OuterFrame && !extents) return;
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

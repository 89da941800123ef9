// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window system of a docking window on the real desktop: Qt's window
// with the X11 hints Qt does not give (sticky, the exact outer position,
// windows kept above it let go while it is minimised), its corner strip,
// and Qt's screens as the monitors.  It tells the window's presence what
// the screen shows of the window whenever that may have changed.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

#include "QtCompat.h"
#include "WindowPresence.h"

class QWidget;

namespace kestrune {

class DockCornerStrip;

class DesktopPresence : public QObject,
                        public QAbstractNativeEventFilter,
                        public PresenceWindowSystem {
 public:
  DesktopPresence(QWidget& window, DockCornerStrip& strip);
  ~DesktopPresence() override;

  // The model told what the screen shows; must outlive this object's use.
  void SetPresence(WindowPresence& presence) { presence_ = &presence; }
  // Something about the window may have changed (a map, a move, a state
  // change): looks again, soon.
  void LookAgain();
  // The X events that may change what the screen shows of the window: its
  // frame mapped, unmapped, moved or replaced, its states and the root's
  // (show-desktop, the active window).  Nothing is looked at otherwise.
  bool nativeEventFilter(const QByteArray& eventType, void* message,
                         qtcompat::NativeEventResult* result) override;

  std::vector<ScreenArea> Monitors() const override;
  ScreenArea WorkArea(const ScreenArea& monitor) const override;
  ScreenArea WindowFrame() const override;
  void KeepOnEveryWorkspace() override;
  void ShowWindow(const ScreenArea& area, Placement placement) override;
  void PlaceWindow(const ScreenArea& frame) override;
  void MinimiseWindow() override;
  void WithdrawWindow() override;
  void ShowStrip(const ScreenArea& area) override;
  void HideStrip() override;
  bool ManagesWindows() const override;
  std::chrono::steady_clock::time_point Now() const override;
  void WakeAt(std::chrono::steady_clock::time_point when) override;

 private:
  WindowReport Report() const;
  bool OnScreen() const;
  void Look();
  void Resize(const ScreenArea& area, Placement placement);
  // Until the window manager has put the window where it was asked, and
  // kept it there a moment, moves it there again.
  void StartSettling(bool activate);
  void Settle();
  // The windows kept above this one (a transient parent of theirs).
  void ForEachOwned(const std::function<void(QWidget&)>& action) const;

  QWidget& window_;
  DockCornerStrip& strip_;
  WindowPresence* presence_ = nullptr;
  bool sticky_ = false;
  bool seen_ = false;
  bool reported_ = false;
  QTimer look_;
  // The window manager's frame round the window whose map and configure
  // events are selected (openbox's show-desktop unmaps the frame alone,
  // which tells the window itself nothing); 0 for none.
  std::uint32_t watchedFrame_ = 0;
  std::uint32_t root_ = 0;
  bool rootWatched_ = false;
  void WatchFrameAndRoot();
  QTimer settle_;
  QTimer wake_;
  ScreenArea target_;
  Placement placement_ = Placement::OuterFrame;
  bool activate_ = false;
  int settledLooks_ = 0;
  int moves_ = 0;
  std::chrono::steady_clock::time_point settleDeadline_;
  // The decorations as last seen: a minimised window has none to read.
  QMargins frame_;
};

}  // namespace kestrune

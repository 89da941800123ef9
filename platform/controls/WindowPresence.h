// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a docking window is for the user: shown, docked behind its corner
// strip, or hidden.  One model for every window manager, driven through the
// small PresenceWindowSystem below (X11 for the program, a fake for the
// tests), so that what the window manager does on its own (show-desktop,
// minimise, Alt+Tab, the task bar, a monitor unplugged) meets the same
// rules as what the program asks.
//
//   state    what the user sees                     left by
//   Hidden   nothing                                Show
//   Shown    the window, on its monitor             Dock, Hide, the desktop hiding it
//   Docked   the strip at its monitor's corner;     Show, Hide, the window system
//            the window minimised (still in the     bringing the window back
//            window list) or hidden by the desktop  (Alt+Tab, task bar, end of
//                                                   show-desktop)
//
// The window system reports what the screen shows of the window
// (WindowSeen).  A report that only says that the model's own last request
// has not been carried out yet is not news: after asking for the window to
// be shown, it is still off the screen for a moment, and that is no
// show-desktop.  A change nobody asked for is the user's, through the
// window manager: the window hidden while shown docks it (never lost: the
// strip stays); the window back on screen while docked restores it.
//
// Docking minimises the window.  Without a window manager, or under one
// that leaves a window asked to minimise on the screen (i3 and other tiling
// ones), nothing would: there the window is withdrawn, off the screen and
// out of the window list, and the strip alone brings it back.
//
// Areas are in pixels.  The form's areas are relative to the top-left
// corner of the window's monitor; the window system's are relative to the
// whole screen.  The desktop's panels are kept clear: the strip stands at
// the corner of the monitor's work area (below a top bar, beside a left
// dock), and a window shown where a panel would cover it is moved into the
// work area, as little as that takes.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace kestrune {

// What a window area gives: the outer frame (decorations included), or
// the client area when the decorations are not known yet (at the first
// show, before the window manager has framed the window).
enum class Placement { OuterFrame, ClientArea };

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  constexpr ScreenArea MovedBy(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  bool operator==(const ScreenArea&) const = default;
};

// What the window system reads off the screen about the window, as it is;
// what that means for the user is the model's to say (WindowPresence::
// OnScreen).
struct WindowReport {
  bool mapped = false;          // the window itself is mapped
  bool viewable = false;        // mapped, and so is every window round it (the frame)
  bool iconic = false;          // the window manager has it minimised (WM_STATE)
  bool hidden = false;          // the window manager hides it (_NET_WM_STATE_HIDDEN)
  bool showingDesktop = false;  // the window manager shows the desktop
  bool programActive = false;   // one of the program's windows has the keyboard
};

class PresenceWindowSystem {
 public:
  virtual ~PresenceWindowSystem() = default;
  // The monitors, the primary one first; never empty.
  virtual std::vector<ScreenArea> Monitors() const = 0;
  // The part of `monitor` (one of Monitors()) that the desktop's panels,
  // top bar and docks leave to windows; the whole monitor without them.
  virtual ScreenArea WorkArea(const ScreenArea& monitor) const { return monitor; }
  // Where the window's outer frame stands now.
  virtual ScreenArea WindowFrame() const = 0;
  // On every workspace, in every way window managers read it.
  virtual void KeepOnEveryWorkspace() = 0;
  // On screen (mapped, not minimised, out of show-desktop), exactly at
  // `area`, raised, with the keyboard focus.
  virtual void ShowWindow(const ScreenArea& area, Placement placement) = 0;
  // The shown window's outer frame moved to `frame`, nothing else.
  virtual void PlaceWindow(const ScreenArea& frame) = 0;
  // Off the screen but still in the window list that Alt+Tab and the task
  // bar show, so that activating it brings it back.
  virtual void MinimiseWindow() = 0;
  // Off the screen and out of the window list.
  virtual void WithdrawWindow() = 0;
  virtual void ShowStrip(const ScreenArea& area) = 0;
  virtual void HideStrip() = 0;
  // Whether a window manager manages the windows: without one nothing
  // minimises a window.
  virtual bool ManagesWindows() const { return true; }
  // The clock the model goes by, and a call to WindowPresence::TimePassed
  // asked for once it reads `when` (a later request replaces it).
  virtual std::chrono::steady_clock::time_point Now() const = 0;
  virtual void WakeAt(std::chrono::steady_clock::time_point when) = 0;
};

class WindowPresence {
 public:
  enum class State { Hidden, Shown, Docked };

  explicit WindowPresence(PresenceWindowSystem& system);

  // Told when the window manager hid the shown window (show-desktop,
  // minimise, its own keys): the form docks, through Dock.  Without a
  // handler the window docks at the strip last used.
  std::function<void()> hiddenByDesktop;
  // Told when the window manager brought the docked window back (Alt+Tab,
  // a task bar click, show-desktop ended): the form restores, through
  // Show.  Without a handler the window comes back where it was last shown.
  std::function<void()> broughtBack;

  // The form's requests; areas relative to the corner of the monitor that
  // holds the window (the primary one at the first show).  Show brings the
  // window to the front with the keyboard focus; Place only moves a shown
  // window (or remembers where a docked one comes back).
  void Show(const ScreenArea& frame, Placement placement = Placement::OuterFrame);
  void Place(const ScreenArea& frame);
  void Dock(const ScreenArea& strip);
  void Hide();

  // What the window system reports: the screen as read (WindowReported, for
  // the rules below), or already told as on or off the screen.
  void WindowReported(const WindowReport& report) { WindowSeen(OnScreen(report)); }
  void WindowSeen(bool onScreen);
  // Whether a window so reported is on the screen for the user:
  //  - mutter keeps a minimised window mapped, iconic and hidden: off;
  //  - openbox's show-desktop unmaps the frame alone, so the window is
  //    mapped and not viewable: off;
  //  - KWin 6 leaves an always-on-top window shown during show-desktop but
  //    takes the keyboard from it: off, unless the user has gone back to
  //    one of the program's windows (this one, or a dialog over it), so
  //    that the strip stands in for it and brings it back with the keyboard.
  static bool OnScreen(const WindowReport& report);
  void MonitorsChanged();
  // The time asked for through WakeAt has come (or a later one).
  void TimePassed();

  State CurrentState() const { return state_; }
  // The monitor the window belongs to: where it was shown or docked last.
  ScreenArea Monitor() const { return monitor_; }
  // The monitor that holds most of `frame` (screen pixels): the one with its
  // centre, else the one it overlaps most, else the primary one.
  ScreenArea MonitorOf(const ScreenArea& frame) const;

 private:
  static ScreenArea MonitorOf(const ScreenArea& frame, const std::vector<ScreenArea>& monitors);
  // The strip and the shown window on the screen, kept clear of panels.
  ScreenArea StripOnScreen() const;
  ScreenArea FrameOnScreen(const ScreenArea& frame) const;
  ScreenArea Primary() const;

  PresenceWindowSystem& system_;
  State state_ = State::Hidden;
  bool started_ = false;
  ScreenArea monitor_;
  // The monitors as last seen: where a window on an unplugged one was.
  std::vector<ScreenArea> monitors_;
  ScreenArea frame_;  // relative to monitor_
  ScreenArea strip_;  // relative to monitor_
  bool seenOnScreen_ = false;
  // What the screen will show once the last request has been carried out;
  // empty when nothing is on its way.
  std::optional<bool> expected_;
  // A minimise asked for and not carried out by then is refused (a tiling
  // window manager, or none at all): the window is withdrawn instead.
  std::optional<std::chrono::steady_clock::time_point> minimiseRefusedAt_;
  // A show not carried out by then is asked for once more: shown,
  // minimised and shown again before the window manager had taken the
  // window at all, the last request can be lost.
  std::optional<std::chrono::steady_clock::time_point> askAgainAt_;
  Placement placement_ = Placement::OuterFrame;
};

}  // namespace kestrune

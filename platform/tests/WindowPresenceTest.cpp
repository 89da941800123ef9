// SPDX-License-Identifier: GPL-3.0-or-later
// The docking window's presence against a window manager of the test's
// own: sequences of the program's requests and the user's doings through
// the window manager (show-desktop, minimise, Alt+Tab, workspaces,
// monitors), each row checked for where the window and its strip end up.
// The window manager carries out requests only at a Settle step, as a real
// one does a moment later, so rows can put the user's doings in between.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WindowPresence.h"

namespace kestrune {
namespace {

// At 96 DPI: the restored window (Top 520, 11550 x 7770 twips) and the
// strip left on screen by the docked one (100 x 150 twips).
constexpr ScreenArea kRestored{0, 35, 770, 518};
constexpr ScreenArea kStrip{0, 0, 7, 10};
constexpr ScreenArea kDesign{62, 65, 754, 480};

constexpr ScreenArea kWide{0, 0, 1920, 1200};
// Two monitors side by side, the left one lower and smaller.
constexpr ScreenArea kLeft{0, 176, 1280, 1024};
constexpr ScreenArea kRight{1280, 0, 1920, 1200};

class FakeWindowManager : public PresenceWindowSystem {
 public:
  std::vector<ScreenArea> monitors{kWide};
  // The part of kWide that panels leave free.
  ScreenArea work = kWide;
  ScreenArea frame;
  bool mapped = false;
  bool minimised = false;
  bool sticky = false;
  bool focused = false;
  bool showingDesktop = false;
  bool hiddenByShowDesktop = false;
  std::optional<ScreenArea> strip;
  int minimiseRequests = 0;
  // No window manager at all; or one that leaves a window asked to
  // minimise where it is (a tiling one).
  bool managing = true;
  bool refusesMinimise = false;
  std::chrono::steady_clock::time_point now{};
  std::optional<std::chrono::steady_clock::time_point> wakeAt;
  WindowPresence* presence = nullptr;
  std::function<void()> onShow;

  bool OnScreen() const { return mapped && !minimised && !hiddenByShowDesktop; }
  // In the list Alt+Tab and the task bar go through.
  bool Listed() const { return mapped; }
  // The window manager has carried out what was asked, and says so.
  void Report() { presence->WindowSeen(OnScreen()); }

  std::vector<ScreenArea> Monitors() const override { return monitors; }
  ScreenArea WorkArea(const ScreenArea& monitor) const override {
    return monitor == kWide ? work : monitor;
  }
  ScreenArea WindowFrame() const override { return frame; }
  void KeepOnEveryWorkspace() override { sticky = true; }
  void ShowWindow(const ScreenArea& area, Placement) override {
    if (onShow) onShow();
    mapped = true;
    minimised = false;
    showingDesktop = false;
    hiddenByShowDesktop = false;
    frame = area;
    focused = true;
  }
  void PlaceWindow(const ScreenArea& area) override { frame = area; }
  void MinimiseWindow() override {
    ++minimiseRequests;
    if (!managing || refusesMinimise) return;
    minimised = true;
    focused = false;
  }
  void WithdrawWindow() override {
    mapped = false;
    focused = false;
  }
  void ShowStrip(const ScreenArea& area) override { strip = area; }
  void HideStrip() override { strip.reset(); }
  bool ManagesWindows() const override { return managing; }
  std::chrono::steady_clock::time_point Now() const override { return now; }
  void WakeAt(std::chrono::steady_clock::time_point when) override { wakeAt = when; }

  // Time goes by: what the screen shows is reported, then the time.
  void Later(std::chrono::milliseconds time) {
    now += time;
    Report();
    if (wakeAt && *wakeAt <= now) {
      wakeAt.reset();
      presence->TimePassed();
    }
  }
};

enum class Step {
  Start,       // the first show, at the design position
  Settle,      // the window manager carries out what was asked
  Dock,        // the auto-dock, a hand-off, the close box, the exit with no.txt
  TouchStrip,  // the mouse onto the strip: the form restores while docked
  ShowDesktopOn,
  ShowDesktopOff,
  Minimise,  // by the window manager: its button, its key
  Activate,  // Alt+Tab, a task bar click, _NET_ACTIVE_WINDOW
  SwitchWorkspace,
  StaleOffScreen,  // a late report of the window off the screen
  UserMovesRight,  // dragged onto the right monitor
  UserMovesLeft,
  TwoMonitors,  // kLeft and kRight plugged in, kRight primary
  UnplugLeft,
  NoManager,     // nothing manages the windows
  Tiling,        // a window manager that does not minimise (i3)
  Later,         // two seconds go by
  Moment,        // a tenth of a second goes by
  EarlyWake,     // the wake-up comes before the time asked for
  TopBar,        // GNOME's 32-pixel top bar
  DockAndPanel,  // a 48-pixel dock on the left, a 40-pixel panel on top
  Unload,
};

struct Expect {
  WindowPresence::State state;
  bool onScreen;
  bool listed;
  std::optional<ScreenArea> strip;
  std::optional<ScreenArea> frame = std::nullopt;  // checked when on screen
};

struct Row {
  const char* name;
  std::vector<Step> steps;
  Expect expect;
};

using S = Step;
using State = WindowPresence::State;

class Harness {
 public:
  Harness() : presence_(wm) {
    wm.presence = &presence_;
    // As the main window does: hidden by the desktop, it docks; brought
    // back by the window manager, it restores.
    presence_.hiddenByDesktop = [this] { presence_.Dock(kStrip); };
    presence_.broughtBack = [this] { presence_.Show(kRestored); };
  }

  void Run(Step step) {
    switch (step) {
      case S::Start:
        presence_.Show(kDesign, Placement::ClientArea);
        break;
      case S::Settle:
        wm.Report();
        break;
      case S::Dock:
        presence_.Dock(kStrip);
        break;
      case S::TouchStrip:
        if (presence_.CurrentState() == State::Docked) presence_.Show(kRestored);
        break;
      case S::ShowDesktopOn:
        wm.showingDesktop = true;
        wm.hiddenByShowDesktop = wm.OnScreen();
        wm.focused = false;
        wm.Report();
        break;
      case S::ShowDesktopOff:
        // Only what show-desktop hid comes back.
        wm.showingDesktop = false;
        if (wm.hiddenByShowDesktop) wm.focused = true;
        wm.hiddenByShowDesktop = false;
        wm.Report();
        break;
      case S::Minimise:
        wm.minimised = true;
        wm.focused = false;
        wm.Report();
        break;
      case S::Activate:
        if (!wm.Listed()) break;
        wm.minimised = false;
        wm.hiddenByShowDesktop = false;
        wm.showingDesktop = false;
        wm.focused = true;
        wm.Report();
        break;
      case S::SwitchWorkspace:
        if (!wm.sticky && wm.OnScreen()) {
          wm.mapped = false;
          wm.Report();
        }
        break;
      case S::StaleOffScreen:
        presence_.WindowSeen(false);
        break;
      case S::UserMovesRight:
        wm.frame = wm.frame.MovedBy(kRight.x + 100 - wm.frame.x, kRight.y + 200 - wm.frame.y);
        break;
      case S::UserMovesLeft:
        wm.frame = wm.frame.MovedBy(kLeft.x + 100 - wm.frame.x, kLeft.y + 200 - wm.frame.y);
        break;
      case S::TwoMonitors:
        wm.monitors = {kRight, kLeft};
        presence_.MonitorsChanged();
        break;
      case S::UnplugLeft:
        wm.monitors = {kRight};
        presence_.MonitorsChanged();
        break;
      case S::NoManager:
        wm.managing = false;
        break;
      case S::Tiling:
        wm.refusesMinimise = true;
        break;
      case S::Later:
        wm.Later(std::chrono::seconds(2));
        break;
      case S::EarlyWake:
        wm.wakeAt.reset();
        presence_.TimePassed();
        break;
      case S::Moment:
        wm.Later(std::chrono::milliseconds(100));
        break;
      case S::TopBar:
        wm.work = {0, 32, kWide.width, kWide.height - 32};
        presence_.MonitorsChanged();
        break;
      case S::DockAndPanel:
        wm.work = {48, 40, kWide.width - 48, kWide.height - 40};
        presence_.MonitorsChanged();
        break;
      case S::Unload:
        presence_.Hide();
        break;
    }
  }

  FakeWindowManager wm;
  WindowPresence& Presence() { return presence_; }

 private:
  WindowPresence presence_;
};

const char* Name(State state) {
  switch (state) {
    case State::Hidden:
      return "hidden";
    case State::Shown:
      return "shown";
    case State::Docked:
      return "docked";
  }
  return "?";
}

std::string Text(const std::optional<ScreenArea>& area) {
  if (!area) return "none";
  return std::to_string(area->width) + "x" + std::to_string(area->height) + "+" +
         std::to_string(area->x) + "+" + std::to_string(area->y);
}

void Check(const Row& row) {
  SCOPED_TRACE(row.name);
  Harness harness;
  for (Step step : row.steps) harness.Run(step);
  const FakeWindowManager& wm = harness.wm;
  const Expect& expect = row.expect;
  EXPECT_STREQ(Name(harness.Presence().CurrentState()), Name(expect.state));
  EXPECT_EQ(wm.OnScreen(), expect.onScreen);
  EXPECT_EQ(wm.Listed(), expect.listed);
  EXPECT_EQ(Text(wm.strip), Text(expect.strip));
  if (expect.onScreen) {
    // A window brought on screen has the keyboard.
    EXPECT_TRUE(wm.focused);
    if (expect.frame) {
      EXPECT_EQ(Text(wm.frame), Text(expect.frame));
    }
  }
  // Never lost: while the window is not on the screen, the strip is.
  if (expect.state != State::Hidden) {
    EXPECT_TRUE(wm.OnScreen() || wm.strip.has_value());
  }
}

TEST(WindowPresenceTest, ProgramRequests) {
  const Row rows[] = {
      {"start shows it where the design puts it, on every workspace",
       {S::Start, S::Settle},
       {State::Shown, true, true, std::nullopt, kDesign}},
      {"the auto-dock minimises it behind the strip, still listed",
       {S::Start, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, true, kStrip}},
      {"touching the strip restores it at its exact place",
       {S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"two restores in a row",
       {S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"a late report of the dock while restoring is not a show-desktop",
       {S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::StaleOffScreen, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"a hand-off while docked keeps it docked",
       {S::Start, S::Settle, S::Dock, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, true, kStrip}},
      {"docked again before the window manager mapped the restored window",
       {S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Dock, S::Settle},
       {State::Docked, false, true, kStrip}},
      {"restore after a hand-off while docked",
       {S::Start, S::Settle, S::Dock, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"unloaded, nothing is left on screen",
       {S::Start, S::Settle, S::Dock, S::Settle, S::Unload, S::Settle},
       {State::Hidden, false, false, std::nullopt}},
  };
  for (const Row& row : rows) Check(row);
}

TEST(WindowPresenceTest, TheDesktopHidingAndBringingBack) {
  const Row rows[] = {
      {"show-desktop while shown docks it with the strip",
       {S::Start, S::Settle, S::ShowDesktopOn},
       {State::Docked, false, true, kStrip}},
      {"ending show-desktop brings it back, restored",
       {S::Start, S::Settle, S::ShowDesktopOn, S::ShowDesktopOff},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"restore after show-desktop: the strip ends it",
       {S::Start, S::Settle, S::ShowDesktopOn, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"minimised by the window manager it docks",
       {S::Start, S::Settle, S::Minimise},
       {State::Docked, false, true, kStrip}},
      {"un-minimised it comes back",
       {S::Start, S::Settle, S::Minimise, S::Activate},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"Alt+Tab while docked restores it with the keyboard",
       {S::Start, S::Settle, S::Dock, S::Settle, S::Activate},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"Alt+Tab while show-desktop hides it",
       {S::Start, S::Settle, S::ShowDesktopOn, S::Activate},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"show-desktop while docked leaves the strip alone",
       {S::Start, S::Settle, S::Dock, S::Settle, S::ShowDesktopOn, S::ShowDesktopOff},
       {State::Docked, false, true, kStrip}},
      {"the close box while the desktop hides it keeps it the desktop's",
       {S::Start, S::Settle, S::ShowDesktopOn, S::Dock, S::ShowDesktopOff},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"the strip after show-desktop, then docked again, then Alt+Tab",
       {S::Start, S::Settle, S::ShowDesktopOn, S::TouchStrip, S::Settle, S::Dock, S::Settle,
        S::Activate},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"a workspace switch while docked",
       {S::Start, S::Settle, S::Dock, S::Settle, S::SwitchWorkspace},
       {State::Docked, false, true, kStrip}},
      {"a workspace switch while docked, then the strip",
       {S::Start, S::Settle, S::Dock, S::Settle, S::SwitchWorkspace, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"a workspace switch while shown",
       {S::Start, S::Settle, S::SwitchWorkspace},
       {State::Shown, true, true, std::nullopt, kDesign}},
  };
  for (const Row& row : rows) Check(row);
}

// Panels, a top bar and docks keep their part of the monitor: the strip
// stands at the corner of what they leave, never over a panel's button; the
// restored window keeps its place unless a panel would cover it.
TEST(WindowPresenceTest, PanelsKeepTheirPart) {
  const Row rows[] = {
      {"below a top bar the strip is at the corner of the work area",
       {S::TopBar, S::Start, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, true, kStrip.MovedBy(0, 32)}},
      {"a top bar lower than the window's top leaves it where it belongs",
       {S::TopBar, S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"beside a left dock and below a panel",
       {S::DockAndPanel, S::Start, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, true, kStrip.MovedBy(48, 40)}},
      {"restored where the dock and the panel would cover it: moved just clear of them",
       {S::DockAndPanel, S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, ScreenArea{48, 40, 770, 518}}},
      {"a panel come while docked moves the strip",
       {S::Start, S::Settle, S::Dock, S::Settle, S::TopBar},
       {State::Docked, false, true, kStrip.MovedBy(0, 32)}},
  };
  for (const Row& row : rows) Check(row);
}

// Where nothing minimises a window, docking withdraws it: off the screen
// and out of the window list, with the strip to bring it back.
TEST(WindowPresenceTest, WhereNothingMinimises) {
  const Row rows[] = {
      {"without a window manager the dock withdraws it",
       {S::NoManager, S::Start, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, false, kStrip}},
      {"without a window manager the strip brings it back",
       {S::NoManager, S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"a tiling manager leaves it shown a moment: not yet refused",
       {S::Tiling, S::Start, S::Settle, S::Dock, S::Settle, S::Moment},
       {State::Docked, true, true, kStrip}},
      {"a tiling manager that never minimises: withdrawn",
       {S::Tiling, S::Start, S::Settle, S::Dock, S::Settle, S::Later},
       {State::Docked, false, false, kStrip}},
      {"withdrawn there, the strip brings it back",
       {S::Tiling, S::Start, S::Settle, S::Dock, S::Settle, S::Later, S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"restored before the time ran out, it stays shown",
       {S::Tiling, S::Start, S::Settle, S::Dock, S::Settle, S::TouchStrip, S::Settle, S::Later},
       {State::Shown, true, true, std::nullopt, kRestored}},
      {"woken a moment early, it waits for the time it asked for",
       {S::Tiling, S::Start, S::Settle, S::Dock, S::Settle, S::EarlyWake, S::Later},
       {State::Docked, false, false, kStrip}},
      {"a minimise carried out in time is no refusal",
       {S::Start, S::Settle, S::Dock, S::Settle, S::Later},
       {State::Docked, false, true, kStrip}},
  };
  for (const Row& row : rows) Check(row);
}

// What the screen shows, as the window system reads it, and what that means
// for the user: each row a rule learned from a window manager.
TEST(WindowPresenceTest, WhatTheScreenShows) {
  struct Case {
    const char* name;
    WindowReport report;
    bool onScreen;
  };
  const Case cases[] = {
      {"mapped and viewable", {true, true, false, false, false, false}, true},
      {"unmapped (minimised by most, withdrawn)",
       {false, false, false, false, false, false},
       false},
      {"mutter keeps a minimised window mapped: iconic",
       {true, true, true, false, false, false},
       false},
      {"and hidden", {true, true, false, true, false, false}, false},
      {"openbox's show-desktop unmaps the frame alone",
       {true, false, false, false, true, false},
       false},
      {"KWin 6 keeps it shown during show-desktop and takes the keyboard",
       {true, true, false, false, true, false},
       false},
      {"during show-desktop the user went back to one of the program's windows",
       {true, true, false, false, true, true},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowPresence::OnScreen(c.report), c.onScreen) << c.name;
  }
}

// A show the window manager lost (shown, minimised and shown again before
// it had taken the window) is asked for once more.
TEST(WindowPresenceTest, AShowNotCarriedOutIsAskedAgain) {
  Harness harness;
  FakeWindowManager& wm = harness.wm;
  harness.Run(S::Start);
  harness.Run(S::Settle);
  harness.Run(S::Dock);
  harness.Run(S::Settle);
  harness.Run(S::TouchStrip);
  // Lost: the window manager did not carry it out.
  wm.mapped = true;
  wm.minimised = true;
  wm.focused = false;
  harness.Run(S::Settle);
  harness.Run(S::Moment);
  EXPECT_FALSE(wm.OnScreen()) << "asked again too soon";
  harness.Run(S::Later);
  EXPECT_TRUE(wm.OnScreen()) << "not asked again";
  EXPECT_EQ(Text(wm.frame), Text(kRestored));
  EXPECT_TRUE(wm.focused);
  // Carried out in time, it is not asked again.
  int shows = 0;
  Harness other;
  other.Run(S::Start);
  other.Run(S::Settle);
  other.wm.onShow = [&] { ++shows; };
  other.Run(S::Later);
  EXPECT_EQ(shows, 0);
}

TEST(WindowPresenceTest, Monitors) {
  constexpr ScreenArea kLeftStrip = kStrip.MovedBy(kLeft.x, kLeft.y);
  constexpr ScreenArea kRightStrip = kStrip.MovedBy(kRight.x, kRight.y);
  const Row rows[] = {
      {"at start on the primary monitor",
       {S::TwoMonitors, S::Start, S::Settle},
       {State::Shown, true, true, std::nullopt, kDesign.MovedBy(kRight.x, kRight.y)}},
      {"docked on the primary monitor's corner",
       {S::TwoMonitors, S::Start, S::Settle, S::Dock, S::Settle},
       {State::Docked, false, true, kRightStrip}},
      {"moved to the lower left monitor: its strip is at that monitor's corner",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::Dock, S::Settle},
       {State::Docked, false, true, kLeftStrip}},
      {"and it comes back on that monitor",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::Dock, S::Settle, S::TouchStrip,
        S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored.MovedBy(kLeft.x, kLeft.y)}},
      {"moved back to the right monitor, it docks there",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::Dock, S::Settle, S::TouchStrip,
        S::Settle, S::UserMovesRight, S::Dock, S::Settle},
       {State::Docked, false, true, kRightStrip}},
      {"its monitor unplugged while docked: the strip goes to the primary one",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::Dock, S::Settle, S::UnplugLeft},
       {State::Docked, false, true, kRightStrip}},
      {"and it comes back there",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::Dock, S::Settle, S::UnplugLeft,
        S::TouchStrip, S::Settle},
       {State::Shown, true, true, std::nullopt, kRestored.MovedBy(kRight.x, kRight.y)}},
      {"its monitor unplugged while shown: moved onto the primary one",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::UnplugLeft},
       {State::Shown, true, true, std::nullopt,
        ScreenArea{kRight.x + 100, kRight.y + 200, kDesign.width, kDesign.height}}},
      {"show-desktop on the left monitor: the strip is there",
       {S::TwoMonitors, S::Start, S::Settle, S::UserMovesLeft, S::ShowDesktopOn},
       {State::Docked, false, true, kLeftStrip}},
  };
  for (const Row& row : rows) Check(row);
}

TEST(WindowPresenceTest, AskedToStayOnEveryWorkspaceFromTheStart) {
  Harness harness;
  harness.Run(S::Start);
  EXPECT_TRUE(harness.wm.sticky);
}

// A window on no monitor at all (moved off by hand) is on the primary one.
TEST(WindowPresenceTest, MonitorOfAFrameNoMonitorHolds) {
  Harness harness;
  harness.wm.monitors = {kRight, kLeft};
  EXPECT_EQ(Text(harness.Presence().MonitorOf({-900, -900, 100, 100})), Text(kRight));
  // Most of it on the left one, its centre on none.
  EXPECT_EQ(Text(harness.Presence().MonitorOf({-500, 1000, 1200, 400})), Text(kLeft));
  EXPECT_EQ(Text(harness.Presence().MonitorOf({1200, 100, 200, 100})), Text(kRight));
}

}  // namespace
}  // namespace kestrune

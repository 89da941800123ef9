// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPresence.h"

#include <algorithm>

namespace kestrune {

namespace {

int Overlap(const ScreenArea& a, const ScreenArea& b) {
  const int width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const int height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

// `frame` moved the least that takes it off the panels of `monitor`: the
// edges where `work` stops short of the monitor's.  Off the screen's own
// edge it stays where it was put.  Where it cannot fit, its top-left corner
// stays clear.
ScreenArea ClearOfPanels(ScreenArea frame, const ScreenArea& work, const ScreenArea& monitor) {
  if (work.width <= 0 || work.height <= 0) return frame;
  const int workRight = work.x + work.width;
  const int workBottom = work.y + work.height;
  if (workRight < monitor.x + monitor.width && frame.x + frame.width > workRight) {
    frame.x = workRight - frame.width;
  }
  if (workBottom < monitor.y + monitor.height && frame.y + frame.height > workBottom) {
    frame.y = workBottom - frame.height;
  }
  frame.x = std::max(frame.x, work.x);
  frame.y = std::max(frame.y, work.y);
  return frame;
}

// How long a window manager may take to minimise a window before the
// request counts as refused.
constexpr std::chrono::milliseconds kMinimiseRefusedAfter{1500};
// How long a window asked to show may stay off the screen before it is
// asked again.
constexpr std::chrono::milliseconds kAskAgainAfter{1000};

}  // namespace

bool WindowPresence::OnScreen(const WindowReport& report) {
  if (!report.mapped || !report.viewable || report.iconic || report.hidden) return false;
  return report.programActive || !report.showingDesktop;
}

ScreenArea WindowPresence::StripOnScreen() const {
  const ScreenArea work = system_.WorkArea(monitor_);
  return strip_.MovedBy(work.x, work.y);
}

ScreenArea WindowPresence::FrameOnScreen(const ScreenArea& frame) const {
  return ClearOfPanels(frame.MovedBy(monitor_.x, monitor_.y), system_.WorkArea(monitor_), monitor_);
}

WindowPresence::WindowPresence(PresenceWindowSystem& system) : system_(system) {}

ScreenArea WindowPresence::Primary() const {
  const std::vector<ScreenArea> monitors = system_.Monitors();
  return monitors.empty() ? ScreenArea{} : monitors.front();
}

ScreenArea WindowPresence::MonitorOf(const ScreenArea& frame) const {
  return MonitorOf(frame, system_.Monitors());
}

ScreenArea WindowPresence::MonitorOf(const ScreenArea& frame,
                                     const std::vector<ScreenArea>& monitors) {
  if (monitors.empty()) return ScreenArea{};
  const int centreX = frame.x + frame.width / 2;
  const int centreY = frame.y + frame.height / 2;
  for (const ScreenArea& monitor : monitors) {
    if (monitor.Contains(centreX, centreY)) return monitor;
  }
  const ScreenArea* best = &monitors.front();
  int bestOverlap = 0;
  for (const ScreenArea& monitor : monitors) {
    const int overlap = Overlap(monitor, frame);
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = &monitor;
    }
  }
  return *best;
}

void WindowPresence::Show(const ScreenArea& frame, Placement placement) {
  minimiseRefusedAt_.reset();
  monitors_ = system_.Monitors();
  if (!started_) {
    monitor_ = Primary();
    started_ = true;
    system_.KeepOnEveryWorkspace();
  } else if (state_ == State::Shown) {
    // Moved by the user since: the monitor it was moved to holds it now.
    monitor_ = MonitorOf(system_.WindowFrame());
  }
  // Docked, it comes back on the monitor whose corner holds its strip.
  state_ = State::Shown;
  frame_ = frame;
  system_.HideStrip();
  if (seenOnScreen_) {
    expected_.reset();
  } else {
    expected_ = true;
  }
  placement_ = placement;
  system_.ShowWindow(FrameOnScreen(frame), placement);
  askAgainAt_.reset();
  if (!seenOnScreen_) {
    askAgainAt_ = system_.Now() + kAskAgainAfter;
    system_.WakeAt(*askAgainAt_);
  }
}

void WindowPresence::Place(const ScreenArea& frame) {
  if (state_ != State::Shown) {
    frame_ = frame;
    return;
  }
  monitor_ = MonitorOf(system_.WindowFrame());
  frame_ = frame;
  system_.PlaceWindow(frame.MovedBy(monitor_.x, monitor_.y));
}

void WindowPresence::Dock(const ScreenArea& strip) {
  askAgainAt_.reset();
  monitors_ = system_.Monitors();
  if (!started_) {
    monitor_ = Primary();
    started_ = true;
  } else if (state_ == State::Shown) {
    monitor_ = MonitorOf(system_.WindowFrame());
  }
  state_ = State::Docked;
  strip_ = strip;
  system_.ShowStrip(StripOnScreen());
  // Already hidden by the desktop, the window stays as the desktop has it,
  // so that ending show-desktop brings it back; on screen, or on its way
  // there, it is minimised.
  if (seenOnScreen_ || expected_ == true) {
    expected_ = false;
    if (!system_.ManagesWindows()) {
      system_.WithdrawWindow();
      return;
    }
    system_.MinimiseWindow();
    minimiseRefusedAt_ = system_.Now() + kMinimiseRefusedAfter;
    system_.WakeAt(*minimiseRefusedAt_);
  }
}

void WindowPresence::TimePassed() {
  if (askAgainAt_) {
    if (system_.Now() < *askAgainAt_) {
      system_.WakeAt(*askAgainAt_);
      return;
    }
    askAgainAt_.reset();
    // Still off the screen: the request is asked for once more.
    if (state_ == State::Shown && !seenOnScreen_) {
      system_.ShowWindow(FrameOnScreen(frame_), placement_);
    }
    return;
  }
  if (!minimiseRefusedAt_) return;
  if (system_.Now() < *minimiseRefusedAt_) {
    // Woken early (a timer's slack): not yet.
    system_.WakeAt(*minimiseRefusedAt_);
    return;
  }
  minimiseRefusedAt_.reset();
  if (state_ != State::Docked || !seenOnScreen_) return;
  // Still on the screen: the window manager does not minimise.
  expected_ = false;
  system_.WithdrawWindow();
}

void WindowPresence::Hide() {
  minimiseRefusedAt_.reset();
  askAgainAt_.reset();
  state_ = State::Hidden;
  system_.HideStrip();
  if (seenOnScreen_ || expected_ == true) {
    expected_ = false;
  } else {
    expected_.reset();
  }
  system_.WithdrawWindow();
}

void WindowPresence::WindowSeen(bool onScreen) {
  seenOnScreen_ = onScreen;
  if (expected_) {
    // Still on its way to what was asked, or there now: nobody else's doing.
    if (*expected_ == onScreen) expected_.reset();
    return;
  }
  if (state_ == State::Shown && !onScreen) {
    if (hiddenByDesktop) {
      hiddenByDesktop();
    } else {
      Dock(strip_);
    }
  } else if (state_ == State::Docked && onScreen) {
    if (broughtBack) {
      broughtBack();
    } else {
      Show(frame_);
    }
  }
}

void WindowPresence::MonitorsChanged() {
  if (!started_) return;
  const std::vector<ScreenArea> before = monitors_;
  const std::vector<ScreenArea> monitors = system_.Monitors();
  monitors_ = monitors;
  const ScreenArea old = monitor_;
  const auto same = std::find_if(monitors.begin(), monitors.end(),
                                 [&](const ScreenArea& m) { return m.x == old.x && m.y == old.y; });
  // A monitor keeps its corner when only its size changes; one whose corner
  // is gone was unplugged, and the window goes to the primary one.
  monitor_ = same != monitors.end() ? *same : Primary();
  if (state_ == State::Docked) {
    system_.ShowStrip(StripOnScreen());
    return;
  }
  if (state_ != State::Shown) return;
  const ScreenArea frame = system_.WindowFrame();
  const bool onSomeMonitor = std::any_of(
      monitors.begin(), monitors.end(), [&](const ScreenArea& m) { return Overlap(m, frame) > 0; });
  if (onSomeMonitor) return;
  // Left on no monitor at all: back on the primary one, at the same place
  // from its corner as on the monitor it was on.
  const ScreenArea was = MonitorOf(frame, before.empty() ? std::vector<ScreenArea>{old} : before);
  monitor_ = Primary();
  system_.PlaceWindow(frame.MovedBy(monitor_.x - was.x, monitor_.y - was.y));
}

}  // namespace kestrune

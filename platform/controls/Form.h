// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every window.  A derived form builds its controls in its
// constructor (its Load) and overrides the events it handles.
//
// Left, Top, Width and Height are the outer window in twips, relative to the
// screen, as the form last set them: a window manager may keep a window
// from going where it was told (above the screen edge, smaller than its
// decorations), and the form still knows where it meant it to be.  While Top
// is not negative, a move or resize by the user is read back.
//
// No window manager keeps a managed window above the screen edge, so a form
// given a stand-in strip is drawn differently while its Top is negative
// (docked): its window is minimised, still in the list Alt+Tab and the task
// bar offer, and the strip stands in front, showing the part of it that
// would be on screen.  Show() brings the window itself back once Top is not
// negative again.  Such a form's Left and Top are relative to the corner of
// the monitor that holds it, and its presence (WindowPresence) decides what
// the window manager's own doings mean: HiddenByDesktop and BroughtBack.

#include <QRect>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Event.h"
#include "WindowPresence.h"

class QWidget;

namespace kestrune {

class DesktopPresence;
class DockCornerStrip;
class FormWindow;

class Form {
 public:
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  QWidget* Window() const;

  QString Caption() const;
  void SetCaption(const QString& caption);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);
  // All four at once, applied once: a window manager that constrains the
  // window after each single step would have the next step read back its
  // constrained size instead of the one set.
  void SetGeometry(int left, int top, int width, int height);

  // The client area in twips.
  double ScaleWidth() const;
  double ScaleHeight() const;

  void SetBackColor(std::uint32_t bgr);

  // Keeps this window above `owner` while both are shown (a transient
  // window of it), whatever stays-on-top rule the owner has.  The owner must
  // outlive this form.
  void SetOwner(const Form& owner);

  // Lets the window stay minimised where a window manager offers minimise
  // on every window (openbox does), though it asks for no such button: a
  // button that does nothing is a fault.
  void AllowMinimise() { minimiseAllowed_ = true; }

  // While Top is negative, `strip` stands for the window (see above).  The
  // strip must outlive this form.
  void SetStandIn(DockCornerStrip& strip);
  // With a stand-in: the window manager hid the shown window (show-desktop,
  // minimise); and it brought the docked window back (Alt+Tab, the task
  // bar, show-desktop ended).
  Event<> HiddenByDesktop;
  Event<> BroughtBack;
  // With a stand-in: docked behind the strip.
  bool DockedAway() const;
  // Keeps the window on every workspace.
  void SetOnAllWorkspaces();

  // Shows the window modeless and brings it to the front with the keyboard
  // (ending the window manager's show-desktop, so it is really seen); a
  // form placed above the screen with a stand-in shows the stand-in instead.
  void Show();
  void Hide();
  // Asks Form_Unload; unless it cancels, hides the window for good and
  // reports the unload to the form's owner.  Returns false when cancelled.
  bool Unload();
  bool IsUnloaded() const { return unloaded_; }
  // Told once, after the unload; the owner may destroy the form later but
  // not inside this call.
  void SetUnloadedHandler(std::function<void()> handler);

  // The right button (or the menu key) over the window's own background.
  Event<> ContextMenu;

 protected:
  // A top-level window whose client area is placed at (clientLeft,
  // clientTop), clientWidth x clientHeight twips.
  Form(Qt::WindowFlags flags, int clientLeft, int clientTop, int clientWidth, int clientHeight);

  virtual void Form_Unload(bool& cancel) { (void)cancel; }
  virtual void Form_Resize() {}
  virtual void Form_KeyDown(int keyCode, int shift) {
    (void)keyCode;
    (void)shift;
  }

 private:
  friend class FormWindow;
  void ApplyGeometry();
  // Placed partly above the screen: no window manager keeps a window there,
  // so its own geometry says nothing about where the form meant it to be.
  bool PlacedAboveScreen() const { return top_ < 0; }
  // The outer window in pixels as it stands, relative to its monitor's
  // corner for a form with a stand-in; none while it is not on screen.
  std::optional<QRect> FrameAsShown() const;
  // In pixels: the outer window as the form has it, and the strip of it
  // that lies on the screen while docked.
  ScreenArea FrameArea() const;
  ScreenArea StripArea() const;
  void CloseRequested();
  // Something about the window changed (a map, a move, a state change).
  void WindowChanged();
  void CloseOwnedPopups();

  std::unique_ptr<FormWindow> window_;
  const Form* owner_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  // Set by the form since its design: the four values are the outer window
  // (before, the client area the design gives).
  bool outerSet_ = false;
  // The window manager's frame around the client area, in pixels, as last
  // seen.
  int frameWidth_ = 0, frameHeight_ = 0;
  std::unique_ptr<DesktopPresence> desktop_;
  std::unique_ptr<WindowPresence> presence_;
  bool onAllWorkspaces_ = false;
  bool minimiseAllowed_ = false;
  bool shown_ = false;
  bool unloaded_ = false;
  std::function<void()> unloadedHandler_;
};

}  // namespace kestrune

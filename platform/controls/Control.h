// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every control of a window: position and size in twips,
// enabled and visible states, font and colours, and the mouse, focus and
// key events.  The control owns its widget; the values set here are the
// control's own and read back unchanged (a hidden control keeps them too).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "Event.h"

class QFont;
class QObject;
class QWidget;

namespace kestrune {

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* Widget() const { return widget_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);
  void Move(int left, int top, int width, int height);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The control's own visibility, whether or not its window is shown.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Gives the control the keyboard focus if it can take it (visible and
  // enabled); otherwise the focus stays where it is.  Returns whether it moved.
  bool SetFocus();

  void SetFont(const QFont& font);
  void SetForeColor(std::uint32_t bgr);
  void SetBackColor(std::uint32_t bgr);
  void SetToolTipText(const QString& text);
  QString ToolTipText() const;

  // Left button released over the control (controls with a click of their
  // own, such as buttons, raise it themselves instead).
  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<int, int> KeyDown;              // key code, shift state (KeyCodes.h)
  Event<int, int, int, int> MouseMove;  // buttons, shift state, x, y in twips

 protected:
  enum class MouseClicks { Raise, Own };
  Control(QWidget* widget, MouseClicks clicks);
  // Also watches a part of a compound widget (the edit of a combo box, the
  // viewport of a text area) for mouse, focus and key events.
  void Watch(QWidget* part);
  // The object that scopes the signal connections of this control.
  QObject* Context() const;
  // Called after the control has been made visible.
  virtual void Shown() {}
  // Called after the font or the size changed.
  virtual void Restyled() {}

 private:
  class Filter;
  void ApplyGeometry();

  QWidget* widget_;
  std::vector<QWidget*> parts_;  // the widget and the parts it watches
  std::unique_ptr<Filter> filter_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
};

}  // namespace kestrune

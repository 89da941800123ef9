// SPDX-License-Identifier: GPL-3.0-or-later
#include "Control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include "BgrColor.h"
#include "KeyCodes.h"
#include "QtCompat.h"
#include "Twips.h"

namespace kestrune {

class Control::Filter : public QObject {
 public:
  Filter(Control& control, MouseClicks clicks) : control_(control), clicks_(clicks) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (clicks_ == MouseClicks::Raise && mouse->button() == Qt::LeftButton &&
            widget->rect().contains(qtcompat::Position(*mouse).toPoint())) {
          control_.Click();
        }
        break;
      }
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) control_.DblClick();
        break;
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* part = static_cast<QWidget*>(watched);
        QPoint at = qtcompat::Position(*mouse).toPoint();
        if (part != control_.widget_) at = part->mapTo(control_.widget_, at);
        control_.MouseMove(static_cast<int>(mouse->buttons()), ShiftStateOf(mouse->modifiers()),
                           static_cast<int>(PixelsToTwips(at.x())),
                           static_cast<int>(PixelsToTwips(at.y())));
        break;
      }
      case QEvent::FocusIn:
        control_.GotFocus();
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        control_.KeyDown(KeyCodeOf(key->key()), ShiftStateOf(key->modifiers()));
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  Control& control_;
  MouseClicks clicks_;
};

Control::Control(QWidget* widget, MouseClicks clicks)
    : widget_(widget), filter_(std::make_unique<Filter>(*this, clicks)) {
  widget_->installEventFilter(filter_.get());
  parts_.push_back(widget_);
  // Tracking sends every movement over the widget, not only while a button
  // is held: only a control whose MouseMove is handled needs that.
  MouseMove.OnAssigned([this](bool handled) {
    for (QWidget* part : parts_) part->setMouseTracking(handled);
  });
  // Size and position are still 0 here, and Restyled reaches only the base's empty version, as the
  // subclass is not constructed yet.
  ApplyGeometry();
}

Control::~Control() {
  widget_->removeEventFilter(filter_.get());
  // The control must be destroyed before its widget's parent, which would otherwise have deleted
  // this child already.
  delete widget_;
}

void Control::Watch(QWidget* part) {
  part->installEventFilter(filter_.get());
  parts_.push_back(part);
  // A part added after MouseMove got its handler missed that notice, so it takes the current state
  // here.
  part->setMouseTracking(static_cast<bool>(MouseMove));
}

QObject* Control::Context() const {
  return filter_.get();
}

void Control::SetLeft(int twips) {
  left_ = twips;
  ApplyGeometry();
}
void Control::SetTop(int twips) {
  top_ = twips;
  ApplyGeometry();
}
void Control::SetWidth(int twips) {
  width_ = twips;
  ApplyGeometry();
}
void Control::SetHeight(int twips) {
  height_ = twips;
  ApplyGeometry();
}
void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

void Control::ApplyGeometry() {
  // A negative size is kept as the control's value but shows as nothing.
  widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_),
                       std::max(0, TwipsToPixels(width_)), std::max(0, TwipsToPixels(height_)));
  // Runs after a mere move too, so an override must cope with an unchanged size.
  Restyled();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  widget_->setEnabled(enabled);
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  widget_->setVisible(visible);
  if (visible) Shown();
}

bool Control::SetFocus() {
  // Tests the control's own flags, not whether the window is on screen.
  if (!visible_ || !enabled_) return false;
  widget_->setFocus(Qt::OtherFocusReason);
  return true;
}

void Control::SetFont(const QFont& font) {
  widget_->setFont(font);
  Restyled();
}

void Control::SetForeColor(std::uint32_t bgr) {
  QPalette palette = widget_->palette();
  const QColor color = FromBgr(bgr);
  // The disabled group is left out, so a disabled control keeps its greyed text.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, color);
    palette.setColor(group, QPalette::Text, color);
    palette.setColor(group, QPalette::ButtonText, color);
  }
  widget_->setPalette(palette);
}

void Control::SetBackColor(std::uint32_t bgr) {
  QPalette palette = widget_->palette();
  const QColor color = FromBgr(bgr);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, color);
    palette.setColor(group, QPalette::Base, color);
    palette.setColor(group, QPalette::Button, color);
  }
  widget_->setPalette(palette);
  // Widgets that paint no background of their own, such as labels, would not show the colour
  // without this.
  widget_->setAutoFillBackground(true);
}

void Control::SetToolTipText(const QString& text) {
  widget_->setToolTip(text);
}

QString Control::ToolTipText() const {
  return widget_->toolTip();
}

}  // namespace kestrune

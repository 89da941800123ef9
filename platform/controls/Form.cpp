// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "BgrColor.h"
#include "DesktopPresence.h"
#include "DockCornerStrip.h"
#include "FormWindow.h"
#include "KeepAbove.h"
#include "Twips.h"
#include "Workspaces.h"

namespace kestrune {

Form::Form(Qt::WindowFlags flags, int clientLeft, int clientTop, int clientWidth, int clientHeight)
    : window_(std::make_unique<FormWindow>(*this, flags)) {
  window_->setGeometry(TwipsToPixels(clientLeft), TwipsToPixels(clientTop),
                       TwipsToPixels(clientWidth), TwipsToPixels(clientHeight));
  // Without decorations known yet, the outer window is the client area.
  left_ = clientLeft;
  top_ = clientTop;
  width_ = clientWidth;
  height_ = clientHeight;
}

Form::~Form() = default;

QWidget* Form::Window() const {
  return window_.get();
}

QString Form::Caption() const {
  return window_->windowTitle();
}

void Form::SetCaption(const QString& caption) {
  window_->setWindowTitle(caption);
}

std::optional<QRect> Form::FrameAsShown() const {
  if (!window_->isVisible()) return std::nullopt;
  if (!presence_) return window_->frameGeometry();
  if (presence_->CurrentState() != WindowPresence::State::Shown) return std::nullopt;
  const ScreenArea frame = desktop_->WindowFrame();
  const ScreenArea monitor = presence_->MonitorOf(frame);
  return QRect(frame.x - monitor.x, frame.y - monitor.y, frame.width, frame.height);
}

// Read back what the window really is, unless placed above the screen: then the window
// manager's idea of the position says nothing about the form's.
int Form::Left() const {
  const std::optional<QRect> frame = PlacedAboveScreen() ? std::nullopt : FrameAsShown();
  return frame ? TwipsOfPixels(left_, frame->x()) : left_;
}

int Form::Top() const {
  const std::optional<QRect> frame = PlacedAboveScreen() ? std::nullopt : FrameAsShown();
  return frame ? TwipsOfPixels(top_, frame->y()) : top_;
}

int Form::Width() const {
  const std::optional<QRect> frame = PlacedAboveScreen() ? std::nullopt : FrameAsShown();
  return frame ? TwipsOfPixels(width_, frame->width()) : width_;
}

int Form::Height() const {
  const std::optional<QRect> frame = PlacedAboveScreen() ? std::nullopt : FrameAsShown();
  return frame ? TwipsOfPixels(height_, frame->height()) : height_;
}

// Each setter starts from the window as it is, so a user's move is kept when
// only the size is set.
void Form::SetLeft(int twips) {
  top_ = Top();
  width_ = Width();
  height_ = Height();
  left_ = twips;
  ApplyGeometry();
}

void Form::SetTop(int twips) {
  left_ = Left();
  width_ = Width();
  height_ = Height();
  top_ = twips;
  ApplyGeometry();
}

void Form::SetWidth(int twips) {
  left_ = Left();
  top_ = Top();
  height_ = Height();
  width_ = twips;
  ApplyGeometry();
}

void Form::SetHeight(int twips) {
  left_ = Left();
  top_ = Top();
  width_ = Width();
  height_ = twips;
  ApplyGeometry();
}

void Form::SetGeometry(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

ScreenArea Form::FrameArea() const {
  return {TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_), TwipsToPixels(height_)};
}

ScreenArea Form::StripArea() const {
  return {TwipsToPixels(left_), 0, TwipsToPixels(width_), TwipsToPixels(top_ + height_)};
}

void Form::ApplyGeometry() {
  outerSet_ = true;
  if (presence_) {
    // Docked, the window itself is left where it was (minimised, or hidden
    // by the desktop); shown, the presence puts it exactly where it belongs.
    if (!shown_) return;
    if (top_ < 0) {
      presence_->Dock(StripArea());
    } else {
      presence_->Place(FrameArea());
    }
    return;
  }
  // Decorations the window manager adds come off the outer size; the client
  // area keeps at least one pixel.
  if (window_->isVisible() && window_->windowHandle()) {
    // Asked of the window itself: the widget's copy of it lags behind the
    // window manager.  A window just mapped has no frame yet; the last one
    // seen stands.
    const QMargins frame = window_->windowHandle()->frameMargins();
    const QRect outer = window_->frameGeometry();
    const QRect client = window_->geometry();
    frameWidth_ =
        std::max({frameWidth_, frame.left() + frame.right(), outer.width() - client.width()});
    frameHeight_ =
        std::max({frameHeight_, frame.top() + frame.bottom(), outer.height() - client.height()});
  }
  window_->move(TwipsToPixels(left_), TwipsToPixels(top_));
  window_->resize(std::max(1, TwipsToPixels(width_) - frameWidth_),
                  std::max(1, TwipsToPixels(height_) - frameHeight_));
}

void Form::SetStandIn(DockCornerStrip& strip) {
  desktop_ = std::make_unique<DesktopPresence>(*window_, strip);
  presence_ = std::make_unique<WindowPresence>(*desktop_);
  desktop_->SetPresence(*presence_);
  presence_->hiddenByDesktop = [this] { HiddenByDesktop(); };
  presence_->broughtBack = [this] { BroughtBack(); };
}

bool Form::DockedAway() const {
  return presence_ && presence_->CurrentState() == WindowPresence::State::Docked;
}

void Form::WindowChanged() {
  if (desktop_) desktop_->LookAgain();
}

void Form::SetOnAllWorkspaces() {
  onAllWorkspaces_ = true;
  ShowOnAllWorkspaces(*window_);
}

double Form::ScaleWidth() const {
  return PixelsToTwips(window_->width());
}

double Form::ScaleHeight() const {
  return PixelsToTwips(window_->height());
}

void Form::SetBackColor(std::uint32_t bgr) {
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, FromBgr(bgr));
  window_->setPalette(palette);
  window_->setAutoFillBackground(true);
}

void Form::SetOwner(const Form& owner) {
  owner_ = &owner;
}

void Form::Show() {
  if (unloaded_) return;
  shown_ = true;
  if (presence_) {
    if (top_ < 0) {
      presence_->Dock(StripArea());
    } else if (!outerSet_) {
      // Not framed yet: the design gives the client area.
      const QRect client = window_->geometry();
      presence_->Show({client.x(), client.y(), client.width(), client.height()},
                      Placement::ClientArea);
    } else {
      presence_->Show(FrameArea());
    }
    return;
  }
  if (onAllWorkspaces_) ShowOnAllWorkspaces(*window_);
  EndShowingDesktop();
  // A window the user minimised comes back when it is shown again.
  if (window_->isMinimized())
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  if (owner_) {
    if (owner_->DockedAway()) {
      // A window manager minimises the windows kept above a minimised one:
      // held as the owner's without telling the window manager, until the
      // owner comes back.
      window_->windowHandle()->setTransientParent(owner_->window_->windowHandle());
    } else {
      KeepAbove(*window_, *owner_->window_);
    }
  }
  window_->raise();
  window_->activateWindow();
}

void Form::Hide() {
  shown_ = false;
  if (presence_) {
    presence_->Hide();
  } else {
    window_->hide();
  }
}

bool Form::Unload() {
  if (unloaded_) return true;
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloaded_ = true;
  CloseOwnedPopups();
  Hide();
  if (unloadedHandler_) {
    auto handler = std::move(unloadedHandler_);
    handler();
  }
  return true;
}

// A dialog or menu left open on an unloaded window would answer for a window
// that is gone: each is cancelled, and its handler sees Cancel or No.
void Form::CloseOwnedPopups() {
  for (QDialog* dialog : window_->findChildren<QDialog*>()) {
    if (dialog->isVisible()) dialog->reject();
  }
  for (QMenu* menu : window_->findChildren<QMenu*>()) {
    if (menu->isVisible()) menu->close();
  }
}

void Form::SetUnloadedHandler(std::function<void()> handler) {
  unloadedHandler_ = std::move(handler);
}

void Form::CloseRequested() {
  Unload();
}

}  // namespace kestrune

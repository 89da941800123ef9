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

// Read back what the window really is, unless placed above the screen: then the window
// manager's idea of the position says nothing about the form's.
int Form::Left() const {
  if (PlacedAboveScreen() || !window_->isVisible()) return left_;
  return TwipsOfPixels(left_, window_->frameGeometry().x());
}

int Form::Top() const {
  if (PlacedAboveScreen() || !window_->isVisible()) return top_;
  return TwipsOfPixels(top_, window_->frameGeometry().y());
}

int Form::Width() const {
  if (PlacedAboveScreen() || !window_->isVisible()) return width_;
  return TwipsOfPixels(width_, window_->frameGeometry().width());
}

int Form::Height() const {
  if (PlacedAboveScreen() || !window_->isVisible()) return height_;
  return TwipsOfPixels(height_, window_->frameGeometry().height());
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

void Form::ApplyGeometry() {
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
  if (!standIn_ || !shown_) return;
  if (top_ < 0) {
    withdrawn_ = true;
    window_->hide();
    ShowStandIn();
  } else {
    standIn_->Hide();
  }
}

void Form::ShowStandIn() {
  standIn_->ShowOver(
      QRect(TwipsToPixels(left_), 0, TwipsToPixels(width_), TwipsToPixels(top_ + height_)));
}

void Form::SetStandIn(DockCornerStrip& strip) {
  standIn_ = &strip;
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
  if (WithdrawnAboveScreen()) {
    withdrawn_ = true;
    window_->hide();
    ShowStandIn();
    return;
  }
  if (standIn_) standIn_->Hide();
  // Withdrawn a moment ago: the window manager lets the window go first.
  if (withdrawn_ && !window_->isVisible() && StillManaged(*window_)) {
    if (!waitingForRelease_) {
      waitingForRelease_ = true;
      releaseDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    if (std::chrono::steady_clock::now() < releaseDeadline_) {
      QTimer::singleShot(10, window_.get(), [this] {
        if (shown_ && !WithdrawnAboveScreen() && !window_->isVisible()) Show();
      });
      return;
    }
  }
  waitingForRelease_ = false;
  if (onAllWorkspaces_) ShowOnAllWorkspaces(*window_);
  EndShowingDesktop();
  const bool mapAgain = !window_->isVisible() && withdrawn_;
  if (mapAgain) placeWhenMapped_ = true;
  withdrawn_ = false;
  window_->show();
  if (owner_) KeepAbove(*window_, *owner_->window_);
  window_->raise();
  window_->activateWindow();
  if (mapAgain) QTimer::singleShot(200, window_.get(), [this] { ConfirmShown(1); });
}

// A window mapped while the window manager is still letting it go (its
// WM_STATE already dropped, the window not yet back on the root) can have
// its map swallowed: Qt then takes the window for shown while the screen
// has neither the window nor its strip.  So the map is checked, and made
// again, a few times.
void Form::ConfirmShown(int attempt) {
  if (unloaded_ || !shown_ || withdrawn_ || !window_->isVisible()) return;
  if (ViewableOnScreen(*window_)) return;
  if (attempt > 3) return;
  window_->hide();
  placeWhenMapped_ = true;
  window_->show();
  if (owner_) KeepAbove(*window_, *owner_->window_);
  window_->raise();
  window_->activateWindow();
  QTimer::singleShot(200 * (attempt + 1), window_.get(),
                     [this, attempt] { ConfirmShown(attempt + 1); });
}

void Form::Hide() {
  shown_ = false;
  window_->hide();
  if (standIn_) standIn_->Hide();
}

bool Form::Unload() {
  if (unloaded_) return true;
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloaded_ = true;
  CloseOwnedPopups();
  shown_ = false;
  window_->hide();
  if (standIn_) standIn_->Hide();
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

void Form::Mapped() {
  if (!placeWhenMapped_ || !window_->isVisible()) return;
  // Not framed yet: the next paint or move comes when it is.
  const QMargins frame = window_->windowHandle()->frameMargins();
  if (frameHeight_ > 0 && frame.top() + frame.bottom() == 0) return;
  placeWhenMapped_ = false;
  if (!PlacedAboveScreen()) ApplyGeometry();
  // Mapped anew, this window went on top of the others; the windows kept
  // above it go back above it.
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window_.get() || !other->isVisible() || !other->windowHandle() ||
        other->windowHandle()->transientParent() != window_->windowHandle()) {
      continue;
    }
    KeepAbove(*other, *window_);
    other->raise();
  }
}

void Form::CloseRequested() {
  Unload();
}

}  // namespace kestrune

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window lives between its loads: the first reference loads it (runs
// its constructor), an unload lets it go, and the next reference loads a
// fresh one with its controls back at their start values.  The fresh one may
// be built ahead, in idle time, so that a reference finds it ready.

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ModalScope.h"

namespace kestrune {

template <class F>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<F>()>;

  explicit FormSlot(Factory factory) : factory_(std::move(factory)) {}

  // The loaded window, loading it first if need be (taking the prepared one
  // when there is one).
  F& Get() {
    if (!form_) {
      form_ = prepared_ ? std::move(prepared_) : factory_();
      form_->SetUnloadedHandler([this] { Release(); });
    }
    return *form_;
  }

  // Makes the next window ahead of its first reference, native window and
  // all, so that reference costs only what is left to do: a fresh window,
  // built exactly as a load builds it, never shown or touched before Get()
  // hands it out.  Nothing when a window is loaded or one is prepared.
  void Prepare() {
    if (form_ || prepared_) return;
    prepared_ = factory_();
    prepared_->Window()->winId();
  }
  bool Prepared() const { return prepared_ != nullptr; }

  // From now on, a fresh window is prepared from the event loop whenever
  // an unloaded one has gone.
  void KeepOnePrepared() { keepPrepared_ = true; }

  // The loaded window, or nullptr: a reference that does not load it.
  F* IfLoaded() const { return form_.get(); }

  // Unloads the window if it is loaded.
  void Unload() {
    if (form_) form_->Unload();
  }

 private:
  // The unload may run inside one of the window's own handlers, or under a
  // dialog or menu open on it, so the object is destroyed once control is
  // back in the event loop with no dialog or menu open (or with the slot,
  // whichever comes first).
  // deleteLater is not enough: Qt runs a deferred delete in the loop that
  // posted it.  When the window's timer (or another window's) unloads it
  // while one of its dialogs is open, that loop is the dialog's own, so the
  // window would be freed under the open dialog, and the handler that
  // opened the dialog would return into a destroyed window.
  void Release() {
    retired_.push_back(std::move(form_));
    ModalScope::WhenNoneOpen(&guard_, [this] {
      retired_.clear();
      if (keepPrepared_) Prepare();
    });
  }

  Factory factory_;
  std::unique_ptr<F> form_;
  std::unique_ptr<F> prepared_;
  bool keepPrepared_ = false;
  std::vector<std::unique_ptr<F>> retired_;
  QObject guard_;  // last: its pending call goes before the forms do
};

}  // namespace kestrune

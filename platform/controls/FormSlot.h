#pragma once
// Where a window lives between its loads: the first reference loads it (runs
// its constructor), an unload lets it go, and the next reference loads a
// fresh one with its controls back at their start values.

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>

namespace kestrune {

template <class F>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<F>()>;

  explicit FormSlot(Factory factory) : factory_(std::move(factory)) {}

  // The loaded window, loading it first if need be.
  F& Get() {
    if (!form_) {
      form_ = factory_();
      form_->SetUnloadedHandler([this] { Release(); });
    }
    return *form_;
  }

  // The loaded window, or nullptr: a reference that does not load it.
  F* IfLoaded() const { return form_.get(); }

  // Unloads the window if it is loaded.
  void Unload() {
    if (form_) form_->Unload();
  }

 private:
  // The unload may run inside one of the window's own handlers, so the
  // object is destroyed once control is back in the event loop (or with the
  // slot, whichever comes first).
  void Release() {
    retired_ = std::move(form_);
    QMetaObject::invokeMethod(
        &guard_, [this] { retired_.reset(); }, Qt::QueuedConnection);
  }

  Factory factory_;
  std::unique_ptr<F> form_;
  std::unique_ptr<F> retired_;
  QObject guard_;  // last: its pending call goes before the forms do
};

}  // namespace kestrune
